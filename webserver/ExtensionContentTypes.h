// Content types of files by extension: relayed file answers carry them (the
// service hands the type on to the browser as it is), and the web server
// answers with them when the registry has no type for an extension, so that
// both paths give a browser the same type.
#ifndef ORVO_WEBSERVER_EXTENSIONCONTENTTYPES_H
#define ORVO_WEBSERVER_EXTENSIONCONTENTTYPES_H

namespace orvo::web {

struct ExtensionContentType {
  const char* extension;  // lower case, without the dot
  const char* contentType;
};

// In lookup order; the first row whose extension matches exactly wins, so
// a repeated extension keeps its first type.
extern const ExtensionContentType kExtensionContentTypes[];
extern const int kExtensionContentTypeCount;

// The type for an extension as given (callers lower-case it first), or
// null when no row matches.
const char* FindExtensionContentType(const char* extension);

// The type of a file answer whose extension has no row.
constexpr const char kFallbackContentType[] = "application/octet";

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_EXTENSIONCONTENTTYPES_H
