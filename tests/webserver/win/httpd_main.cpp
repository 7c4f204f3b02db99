// The web server as a program, for curl, Chromium and the benchmark:
// serves a public and a protected folder as the hub does, writes the port
// it listens on to a file, and stops when a stop file appears.
//
//   webserver_httpd --public DIR --protected DIR --port-file FILE --stop-file FILE
//                   [--port N] [--access 0|1] [--user U] [--password P]
//                   [--own-user NAME] [--service URL]
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CHttpServer.h"

int main(int argc, char** argv) {
  std::string publicFolder, protectedFolder, portFile, stopFile, user = "bob", password = "secret";
  std::string ownUser = "alice", service = "http://service.example/";
  int port = 0;
  unsigned access = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--public") publicFolder = value;
    else if (key == "--protected") protectedFolder = value;
    else if (key == "--port-file") portFile = value;
    else if (key == "--stop-file") stopFile = value;
    else if (key == "--port") port = std::atoi(value.c_str());
    else if (key == "--access") access = static_cast<unsigned>(std::atoi(value.c_str()));
    else if (key == "--user") user = value;
    else if (key == "--password") password = value;
    else if (key == "--own-user") ownUser = value;
    else if (key == "--service") service = value;
  }
  if (publicFolder.empty() || protectedFolder.empty() || portFile.empty() || stopFile.empty()) {
    std::fprintf(stderr, "usage: webserver_httpd --public DIR --protected DIR --port-file F --stop-file F\n");
    return 2;
  }
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;

  // The folders as the hub's web-server thread sets them up.
  HttpServerConfig config;
  config.m_nPort = static_cast<WORD>(port);
  config.m_strOwnUserName = ownUser.c_str();
  config.m_strServiceAddress = service.c_str();
  CHttpDirectory root;
  root.SetAlias("/");
  root.SetDirectory(publicFolder.c_str());
  root.m_dwAccess = access;
  CHttpDirectory pub = root;
  pub.SetAlias("_PUB_");
  CHttpDirectory prot;
  prot.SetAlias("_PF_");
  prot.SetDirectory(protectedFolder.c_str());
  prot.m_dwAccess = access;
  prot.m_strUserName = user.c_str();
  prot.m_strPassword = password.c_str();
  config.m_directories = {root, pub, prot};

  CHttpServer server;
  std::printf("Web server is starting...\n");
  if (server.Start(config) != 1) {
    std::printf("Failed to start the web server, GetLastError:%lu\n", GetLastError());
    WSACleanup();
    return 1;
  }
  const std::string tmp = portFile + ".tmp";
  if (std::FILE* f = std::fopen(tmp.c_str(), "w")) {
    std::fprintf(f, "%u\n", static_cast<unsigned>(server.GetListenPort()));
    std::fclose(f);
    MoveFileExA(tmp.c_str(), portFile.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  std::fflush(stdout);
  while (GetFileAttributesA(stopFile.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(200);
  server.Stop();
  std::printf("Web server has shut down...\n");
  WSACleanup();
  return 0;
}
