/*
 * win16/icons.h: icons, loaded from a module's resources or from the
 * system's own set, and drawn into a device context. windows.h includes it
 * after its types.
 *
 * Every icon is 32 x 32 (SM_CXICON by SM_CYICON). Loading the same icon
 * again gives the same handle, as Windows does for resource icons, so the
 * handles stay valid for the whole run and are not destroyed.
 */
#ifndef WIN16_ICONS_H
#define WIN16_ICONS_H

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

/*
 * hInstance 0 takes one of the IDI_* icons; otherwise lpIconName names an
 * icon group of the module: MAKEINTRESOURCE(n), "#n" or a name. 0 when
 * there is no such icon.
 */
HICON WINAPI LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
/* The icon with its top left at (x, y); transparent pixels are left alone. */
BOOL WINAPI DrawIcon(HDC hdc, INT x, INT y, HICON hIcon);

#endif /* WIN16_ICONS_H */
