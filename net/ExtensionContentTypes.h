// Content types of relayed file answers, by file extension. The service
// hands the type on to the browser as it is.
#ifndef ORVO_NET_EXTENSIONCONTENTTYPES_H
#define ORVO_NET_EXTENSIONCONTENTTYPES_H

namespace orvo::net {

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

}  // namespace orvo::net

#endif  // ORVO_NET_EXTENSIONCONTENTTYPES_H
