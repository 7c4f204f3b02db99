"""The service's own web pages, as a browser meets them: the information
page that the program's Home page shows, the two account pages that its
Account menu opens, and each user's own page (the address the program shows
as the user's web address and opens with "Visit My Website").

The stand-in's pages say what the service's page is for and what the
stand-in does in its place; they are plain HTML in the program's ANSI text
(latin-1 here, as everywhere in the stand-in)."""

import html
import urllib.parse

from . import wire

INFO_PATH = "/root/client/info.jsp"
ACCOUNT_PATH = "/account/"
FORGOT_PATH = "/account/faces/forgot.jsp"

# First path segments that are the service's own: never a user's name, so
# that an address of the service cannot be taken for a user's page.
RESERVED_NAMES = frozenset(("account", "root", "Glintmarch", "qjsdl", "DownloadPage"))

CONTENT_TYPE = "text/html; charset=iso-8859-1"


def is_reserved(name):
    return name in RESERVED_NAMES


def _page(title, *paragraphs):
    body = "".join("<p>%s</p>\n" % p for p in paragraphs)
    text = ("<!DOCTYPE html>\n<html><head><meta charset=\"iso-8859-1\">"
            "<title>%s</title></head>\n<body>\n<h1>%s</h1>\n%s</body></html>\n"
            % (html.escape(title), html.escape(title), body))
    return text.encode(wire.TEXT, "replace")


def information_page(service):
    online = len([s for s in service.sessions() if s["push_open"]])
    return _page("Orvo5 Information",
                 "This is the information page of the Orvo5 service, served "
                 "by its local stand-in.",
                 "Users whose Orvo5 is online now: %d." % online)


def account_page(service):
    return _page("Manage My Account",
                 "Here the Orvo5 service lets a user change the password "
                 "and the e-mail address of the account.",
                 "The local stand-in of the service changes no account: it "
                 "knows its development accounts and the accounts signed up "
                 "in the program during the runs of its folder.")


def forgot_page(service):
    return _page("Forgot My Password",
                 "Here the Orvo5 service mails a new password to the e-mail "
                 "address of an account.",
                 "The local stand-in of the service sends no mail.")


def user_page(service, name):
    shown = html.escape(name)
    online = any(s["user"] == name and s["push_open"] for s in service.sessions())
    folder = "/%s/_PUB_/" % urllib.parse.quote(name, safe="", encoding=wire.TEXT)
    if online:
        state = ("%s's Orvo5 is online: its shared folder is at "
                 "<a href=\"%s\">%s</a>." % (shown, folder, html.escape(folder)))
    else:
        state = "%s's Orvo5 is offline." % shown
    return _page("%s - Orvo5" % name,
                 "This is the page of %s on the Orvo5 service." % shown, state)


# Pages by their exact path.
FIXED_PAGES = {
    INFO_PATH: ("information", information_page),
    ACCOUNT_PATH: ("account", account_page),
    FORGOT_PATH: ("forgot", forgot_page),
}


def service_page(target, service):
    """The service's own answer to GET `target` (the request target as the
    browser sent it): (status, page name, HTML body), or None when the
    target is none of these pages (a user's folder, the push channel...).
    A user's page is "/<name>" with the name percent-encoded, no more
    segments; an unknown name gets a page that says so."""
    path = target.partition("?")[0]
    found = FIXED_PAGES.get(path)
    if found is not None:
        return 200, found[0], found[1](service)
    segment = path[1:]
    if not path.startswith("/") or not segment or "/" in segment:
        return None
    name = urllib.parse.unquote(segment, encoding=wire.TEXT)
    if is_reserved(name):
        return None
    if name not in service.accounts:
        return 404, "user", _page("Orvo5", "There is no user %s on the Orvo5 service."
                                  % html.escape(name))
    return 200, "user", user_page(service, name)
