"""The stand-in as one object: the service's HTTP listeners (web host and
conference host, one port or two), the rendezvous server and the control
interface, started and stopped together."""

import os
import threading

from .accounts import AccountTable
from .control import ControlServer
from .httpfront import ServiceHTTPServer
from .recorder import Recorder
from .rendezvous import RendezvousServer
from .service import WebService

LOOPBACK = "127.0.0.1"
SERVICE_PORT = 80           # the service's web host and conference host
RENDEZVOUS_PORT = 4445      # the service's relay host (UDP)
CONTROL_PORT = 4446
UNPRIVILEGED_SERVICE_PORT = 8080


def default_service_port():
    return SERVICE_PORT if os.geteuid() == 0 else UNPRIVILEGED_SERVICE_PORT


class StandIn:
    """Ports of 0 are chosen by the system; ports() tells the ones bound.
    push_port None means the conference host shares the web host's
    listener."""

    def __init__(self, accounts=None, bind=LOOPBACK, web_port=0, push_port=None,
                 rendezvous_port=0, control_port=0, verbose=False):
        self.bind = bind
        self.accounts = accounts if accounts is not None else AccountTable()
        self.recorder = Recorder()
        self.service = WebService(self.accounts, self.recorder)
        self._servers = []
        self._threads = []
        self.web = self._listen(ServiceHTTPServer((bind, web_port), self.service,
                                                  verbose))
        if push_port is None or (push_port == web_port and web_port != 0):
            self.push = self.web
        else:
            self.push = self._listen(ServiceHTTPServer((bind, push_port),
                                                       self.service, verbose))
        self.control = self._listen(ControlServer((bind, control_port), self,
                                                  verbose))
        self.rendezvous = RendezvousServer(bind, rendezvous_port, self.service,
                                           self.recorder)

    def _listen(self, server):
        self._servers.append(server)
        return server

    def ports(self):
        return {"bind": self.bind,
                "web_port": self.web.server_address[1],
                "push_port": self.push.server_address[1],
                "rendezvous_port": self.rendezvous.port,
                "control_port": self.control.server_address[1]}

    def start(self):
        for server in self._servers:
            t = threading.Thread(target=server.serve_forever,
                                 kwargs={"poll_interval": 0.1}, daemon=True)
            t.start()
            self._threads.append(t)
        self.rendezvous.start()
        return self

    def stop(self):
        self.service.close_all()
        for server in self._servers:
            server.shutdown()
            server.server_close()
        for t in self._threads:
            t.join()
        self._threads = []
        self.rendezvous.stop()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
