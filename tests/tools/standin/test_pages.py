"""The service's own pages as a browser fetches them: the information page,
the two account pages and a user's page, each a page of its own (never a
user's folder relayed to a program), a user's name shown as text, and the
service's own names refused at sign-up."""

import re

from standin_fixture import IO_TIMEOUT_S, StandInCase


def title(body):
    found = re.search(rb"<title>(.*?)</title>", body)
    return found.group(1).decode("latin-1") if found else None


class ServicePages(StandInCase):
    def test_each_address_answers_with_its_own_page(self):
        # The addresses as the program builds them (the Home page's
        # information page, Manage My Account, Forgot My Password, Visit My
        # Website), and what each page is.
        cases = [
            ("/root/client/info.jsp", "information", "Orvo5 Information"),
            ("/account/", "account", "Manage My Account"),
            ("/account/faces/forgot.jsp", "forgot", "Forgot My Password"),
            ("/brisk", "user", "brisk - Orvo5"),
        ]
        for path, page, wanted in cases:
            with self.subTest(path=path):
                status, content_type, body = self.get(path)
                self.assertEqual((status, title(body)), (200, wanted), body[:300])
                self.assertEqual(content_type, "text/html; charset=iso-8859-1")
                event = self.wait_event(kind="page", path=path)
                self.assertEqual(event["page"], page)
        self.assertEqual(self.standin.recorder.events(kind="browse"), [])

    def test_account_pages_are_the_services_even_with_a_user_named_so(self):
        # A program logged in as "account" would otherwise get the request
        # for Manage My Account relayed as its own folder.
        self.standin.accounts.add("account", "pw")
        key = self.login("account", "pw")
        self.open_push(key)
        self.assertIsNotNone(self.standin.service.wait_push("account", IO_TIMEOUT_S))
        status, _, body = self.get("/account/")
        self.assertEqual((status, title(body)), (200, "Manage My Account"))
        self.assertEqual(self.standin.recorder.events(kind="pushed"), [])

    def test_a_users_page_says_whether_the_program_is_online(self):
        _, _, body = self.get("/tovik")
        self.assertIn(b"tovik's Orvo5 is offline.", body)
        self.logged_in_with_push("tovik")
        _, _, body = self.get("/tovik")
        self.assertIn(b"tovik's Orvo5 is online", body)
        self.assertIn(b'<a href="/tovik/_PUB_/">', body)

    def test_unknown_and_odd_user_names(self):
        self.standin.accounts.add("a <b>&c", "pw")
        status, _, body = self.get("/a%20%3Cb%3E%26c")
        self.assertEqual(status, 200)
        self.assertEqual(title(body), "a &lt;b&gt;&amp;c - Orvo5")
        self.assertNotIn(b"<b>", body)
        status, _, body = self.get("/nobody%3Cscript%3E")
        self.assertEqual(status, 404)
        self.assertIn(b"There is no user nobody&lt;script&gt; on the Orvo5 service.", body)
        self.assertNotIn(b"<script>", body)

    def test_the_services_own_names_cannot_be_signed_up(self):
        for name in ["account", "root", "Glintmarch", "qjsdl", "DownloadPage"]:
            with self.subTest(name=name):
                self.assertEqual(self.command("signup", name, "pw", "e"), (200, b"fail\r\n"))
        self.assertEqual(self.command("signup", "Account", "pw", "e"), (200, b"ok\r\n"))
