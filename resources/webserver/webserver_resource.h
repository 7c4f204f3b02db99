// Resource numbers of the built-in web server's pages and texts.
#define IDR_HTML_DELETE_SUCCESSFUL 108
#define IDR_HTML_MOVED 109
#define IDR_HTML_ERROR_400 110
#define IDR_HTML_ERROR_401 111
#define IDR_HTML_ERROR_404 112
#define IDR_HTML_ERROR_500 113
#define IDR_HTML_ERROR_501 114
#define IDS_LISTING_HEAD 1
#define IDS_LISTING_TAIL 2
