// A web server on a free loopback port, serving folders made for the test,
// and a raw client that sends literal bytes and reads the whole answer.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "CHttpServer.h"

namespace orvo::test {

struct RawAnswer {
  std::string bytes;
  std::string StatusLine() const { return bytes.substr(0, bytes.find("\r\n")); }
  std::string Head() const { return bytes.substr(0, bytes.find("\r\n\r\n") + 4); }
  std::string Body() const {
    const std::size_t end = bytes.find("\r\n\r\n");
    return end == std::string::npos ? bytes : bytes.substr(end + 4);
  }
  bool HasHeader(const std::string& line) const { return Head().find("\r\n" + line + "\r\n") != std::string::npos; }
  std::string Header(const std::string& name) const;
};

// Sends `request` and reads until the server closes.
RawAnswer Exchange(WORD port, const std::string& request);

// A connected socket that has sent `request` and then holds the connection.
SOCKET OpenAndSend(WORD port, const std::string& request);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& data);

// Folders "pub" and "prot" (user "bob", password "secret") under the test's
// output folder, served as the hub serves them.
HttpServerConfig HubConfig(const std::string& root, std::uint32_t access);

std::string CurrentFolder();

}  // namespace orvo::test
