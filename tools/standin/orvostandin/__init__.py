"""Local stand-in of the maker's servers: web-service command page, push
channel, upload and download pages, and the rendezvous server.

A test and development tool; the program itself never depends on it.
"""
