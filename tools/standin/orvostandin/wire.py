"""Pure packers and parsers of the wire formats the program speaks with the
service. No sockets here: every function maps bytes to values or back, so the
formats can be tested byte for byte.

Text on the wire is the program's ANSI code page. The stand-in is
byte-transparent: it decodes with latin-1, which maps every byte to one
character and back unchanged.
"""

import re
import struct

TEXT = "latin-1"
CRLF = "\r\n"

# Push-channel frame: one byte the reader does not interpret, the payload
# length as an unsigned 32-bit big-endian number, then the payload (one
# message: type byte and body).
FRAME_HEADER_SIZE = 5
PUSH_PAYLOAD_LIMIT = 8192           # the reader's payload buffer
FRAME_LEAD_BYTE = 0

# Server messages the service sends to the program.
MSG_CONNECT_PEER = 1
MSG_GET_PAGE = 2
MSG_SESSION_INIT = 3
MSG_SEND_FILES = 4
MSG_HP2P_REQUEST = 61
MSG_HP2P_RESULT = 63
MSG_HP2P_PEER = 64
SERVER_MESSAGE_TYPES = (MSG_CONNECT_PEER, MSG_GET_PAGE, MSG_SESSION_INIT,
                        MSG_SEND_FILES, MSG_HP2P_REQUEST, MSG_HP2P_RESULT,
                        MSG_HP2P_PEER)

COMMAND_PATH = "/Glintmarch/QJFunc"
UPLOAD_PREFIX = "/Glintmarch/UploadPage/"
PUSH_PREFIX = "/qjsdl/"
DOWNLOAD_PREFIX = "/DownloadPage"

HP2P_OPENER = "Dummy"
HP2P_START_REQ = "HP2P_C2S_START_REQ"
HP2P_START_RESP = "HP2P_F2S_START_RESP"
HP2P_SUCCESS = "success"
HP2P_FAIL = "fail"

# Number of fields after the command word, for the commands whose body is
# "word\r\nfield\r\n...field\r\n". syncFolder is special: two fields and then
# the listing, which holds line ends of its own.
COMMAND_FIELD_COUNTS = {
    "login": 3,               # user name, password, host name
    "logout": 2,              # user name, session key
    "informLocalWebPort": 3,  # user name, session key, port ("%d")
    "getClient": 1,           # peer user name
    "authenticate": 2,        # user name, password
    "signup": 3,              # user name, password, e-mail
}
SYNC_FOLDER = "syncFolder"
COMMANDS = tuple(COMMAND_FIELD_COUNTS) + (SYNC_FOLDER,)

# Fields that carry a password: masked wherever a command is recorded.
SECRET_FIELDS = {"login": (1,), "authenticate": (1,), "signup": (1,)}
MASK = "***"

_DECIMAL = re.compile(r"-?[0-9]+\Z")
_LISTING_LINE = re.compile(r"(/[^|\r\n]*)\|([0-9]+)\|(-?[0-9]+)\Z")


class MalformedBody(ValueError):
    """A command body that does not have the exact form the program sends."""


# --- push channel -----------------------------------------------------------

def pack_message(msg_type, body=b""):
    """One message: the type byte, then the body (no terminating zero)."""
    if not 0 <= msg_type <= 255:
        raise ValueError("message type out of range")
    return bytes([msg_type]) + bytes(body)


def pack_frame(payload, lead=FRAME_LEAD_BYTE, declared_length=None):
    """One push frame. declared_length lets a test announce a length that
    differs from the payload actually sent."""
    length = len(payload) if declared_length is None else declared_length
    return bytes([lead]) + struct.pack(">I", length) + bytes(payload)


def unpack_frames(data):
    """Splits a push stream into payloads. Returns (payloads, rest) where rest
    is an incomplete trailing frame. Used by tests that read the channel."""
    payloads = []
    pos = 0
    while len(data) - pos >= FRAME_HEADER_SIZE:
        (length,) = struct.unpack_from(">I", data, pos + 1)
        end = pos + FRAME_HEADER_SIZE + length
        if end > len(data):
            break
        payloads.append(bytes(data[pos + FRAME_HEADER_SIZE:end]))
        pos = end
    return payloads, bytes(data[pos:])


def join_lines(*lines):
    """Body of a control message: lines joined by CR LF, no trailing line
    end, no terminating zero."""
    return CRLF.join(str(x) for x in lines).encode(TEXT)


def split_lines(body):
    """Lines as the program's handlers split them: at CR and LF, a run of
    them is one separator, so empty lines vanish."""
    text = body.decode(TEXT) if isinstance(body, (bytes, bytearray)) else body
    return [x for x in re.split(r"[\r\n]+", text) if x]


# --- web-service commands ----------------------------------------------------

class Command:
    """A parsed command body. fields are the texts after the command word;
    listing is the syncFolder listing (None for other commands)."""

    def __init__(self, name, fields, listing=None):
        self.name = name
        self.fields = fields
        self.listing = listing

    def masked_fields(self):
        secret = SECRET_FIELDS.get(self.name, ())
        return [MASK if i in secret else f for i, f in enumerate(self.fields)]

    def masked_body(self):
        """The body as the program sent it, with passwords masked; what the
        stand-in records."""
        parts = [self.name] + self.masked_fields()
        text = CRLF.join(parts) + CRLF
        if self.listing is not None:
            text += self.listing + CRLF
        return text


def command_word(body):
    """The command word: the text before the first CR LF (the whole body
    when there is none)."""
    text = body.decode(TEXT)
    return text.split(CRLF, 1)[0]


def parse_command(body):
    """Parses a command body exactly as the program forms it:
    "word\\r\\n" then each field followed by "\\r\\n", nothing more. Raises
    MalformedBody for anything else, so that a body that differs by one byte
    shows up as a failure instead of being guessed at."""
    text = body.decode(TEXT)
    name = command_word(body)
    if name == SYNC_FOLDER:
        return _parse_sync_folder(text)
    count = COMMAND_FIELD_COUNTS.get(name)
    if count is None:
        raise MalformedBody("unknown command %r" % name[:40])
    parts = text.split(CRLF)
    if len(parts) != count + 2 or parts[-1] != "":
        raise MalformedBody("%s: expected %d fields each ended by CR LF"
                            % (name, count))
    fields = parts[1:count + 1]
    if any("\r" in f or "\n" in f for f in fields):
        raise MalformedBody("%s: stray CR or LF in a field" % name)
    if name == "informLocalWebPort" and not _DECIMAL.match(fields[2]):
        raise MalformedBody("informLocalWebPort: port is not decimal")
    return Command(name, fields)


def _parse_sync_folder(text):
    parts = text.split(CRLF, 3)
    if len(parts) != 4 or not parts[3].endswith(CRLF):
        raise MalformedBody("syncFolder: expected user, key, listing, each "
                            "ended by CR LF")
    user, key = parts[1], parts[2]
    if any(c in user + key for c in "\r\n"):
        raise MalformedBody("syncFolder: stray CR or LF in a field")
    listing = parts[3][:-len(CRLF)]
    parse_listing(listing)
    return Command(SYNC_FOLDER, [user, key], listing)


def parse_listing(listing):
    """The hosted-folder listing: lines "name|size|time\\r\\n" (a folder has
    size 0 and time 0). Returns [(name, size, time)]."""
    if listing == "":
        return []
    if not listing.endswith(CRLF):
        raise MalformedBody("syncFolder: listing line without CR LF")
    entries = []
    for line in listing[:-len(CRLF)].split(CRLF):
        m = _LISTING_LINE.match(line)
        if not m:
            raise MalformedBody("syncFolder: bad listing line %r" % line[:80])
        entries.append((m.group(1), int(m.group(2)), int(m.group(3))))
    return entries


def reply_line(text):
    """A command reply: the answer as the first line, ended by CR LF."""
    return (text + CRLF).encode(TEXT)


def get_client_reply(name, address, port):
    return (CRLF.join([name, address, str(port)]) + CRLF).encode(TEXT)


# --- upload and download pages ---------------------------------------------

def parse_upload_path(path):
    """"/Glintmarch/UploadPage/<user>/<id><relayed path>" -> (user, id,
    relayed path). The id is decimal; the relayed path begins with "/" or,
    for a request whose path began with it, "?". Returns None when the path
    is not an upload path."""
    if not path.startswith(UPLOAD_PREFIX):
        return None
    rest = path[len(UPLOAD_PREFIX):]
    user, sep, rest = rest.partition("/")
    if not sep or not user:
        return None
    digits = len(rest) - len(rest.lstrip("0123456789"))
    req_id, tail = rest[:digits], rest[digits:]
    if not req_id or not tail[:1] in ("/", "?"):
        return None
    return user, req_id, tail


def build_multipart(files, boundary):
    """The body of a pushed download: the boundary line, then per file a
    part header and its bytes, each part ended by CR LF and the boundary line
    ("--" behind it after the last part). files: [(file name, bytes)]."""
    line = b"--" + boundary.encode(TEXT)
    if not files:
        return line + b"--\r\n"
    out = [line, b"\r\n"]
    for index, (name, data) in enumerate(files):
        out.append(('Content-Disposition: form-data; name="file%d"; '
                    'filename="%s"\r\n' % (index + 1, name)).encode(TEXT))
        out.append(b"Content-Type: application/octet-stream\r\n")
        out.append(b"Content-Transfer-Encoding: binary\r\n")
        out.append(b"\r\n")
        out.append(bytes(data))
        out.append(b"\r\n")
        out.append(line)
        out.append(b"\r\n" if index + 1 < len(files) else b"--\r\n")
    return b"".join(out)


# --- rendezvous datagrams -----------------------------------------------------

class Endpoint:
    """Local endpoint text "%d|%s": the sender's local UDP port, then each of
    its IPv4 addresses followed by "|"."""

    def __init__(self, port, addresses):
        self.port = port
        self.addresses = addresses


def parse_endpoint(text):
    head, sep, rest = text.partition("|")
    if not sep or not _DECIMAL.match(head):
        raise MalformedBody("endpoint text %r" % text[:80])
    if rest and not rest.endswith("|"):
        raise MalformedBody("endpoint address list not ended by |")
    addresses = rest[:-1].split("|") if rest else []
    return Endpoint(int(head), addresses)


class RendezvousDatagram:
    """kind: "opener", "start-request" or "start-response"."""

    def __init__(self, kind, **fields):
        self.kind = kind
        self.fields = fields


def parse_rendezvous(data):
    """Parses a datagram to the rendezvous server (ANSI text, no type byte,
    no terminating zero). Raises MalformedBody for anything else."""
    text = bytes(data).decode(TEXT)
    if text == HP2P_OPENER:
        return RendezvousDatagram("opener")
    parts = text.split(CRLF)
    if parts[0] == HP2P_START_REQ and len(parts) == 3:
        return RendezvousDatagram("start-request", callee=parts[1],
                                  endpoint=parse_endpoint(parts[2]))
    if parts[0] == HP2P_START_RESP and len(parts) == 5:
        return RendezvousDatagram("start-response", caller_address=parts[1],
                                  caller_port=parts[2], user=parts[3],
                                  endpoint=parse_endpoint(parts[4]))
    raise MalformedBody("rendezvous datagram %r" % text[:80])


def pack_start_request(callee, endpoint_text):
    return ("%s\r\n%s\r\n%s" % (HP2P_START_REQ, callee, endpoint_text)).encode(TEXT)


def pack_start_response(caller_address, caller_port, user, endpoint_text):
    return ("%s\r\n%s\r\n%s\r\n%s\r\n%s" % (HP2P_START_RESP, caller_address,
                                          caller_port, user, endpoint_text)).encode(TEXT)
