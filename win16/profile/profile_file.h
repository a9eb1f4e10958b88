// A profile file in the Windows directory, on the host's file system.
//
// - The name is a bare file name (no folder, no "..", not hidden), in
//   Windows ANSI; it is matched without regard to case against the files of
//   the Windows directory, read from the layer's configuration at each use.
//   When several files match, the one spelt exactly as asked wins, else the
//   first in byte order. A new file takes the name as asked.
// - Reads take no lock: the file is only ever replaced whole, so a reader
//   sees either the old or the new file.
// - Writes are read-modify-write under an exclusive lock (flock on a lock
//   file ".<NAME>.lock" beside the file, the name upper-cased so that every
//   spelling of the name shares it, and never removed), and replace the file
//   atomically: a temporary file ".<NAME>.XXXXXX" in the same folder,
//   written, flushed to the disk and renamed over the old one. A failed write
//   leaves the old file. A writer locks its temporary file while it lives;
//   each write first removes the temporary files of the file that no one
//   locks, which writers killed before their rename left behind.
// - The Windows directory is created (owner-only) when missing. A new file
//   is owner-only (0600); a replaced file keeps its permission bits, except
//   that a file holding the screen-saver password loses every bit for group
//   and others, as it does whenever it is read. A symbolic link is followed
//   and stays a link.
#pragma once

#include "profile/ini_document.h"
#include "text/ansi.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win16::profile {

// Where the screen-saver password is kept, which every screen saver shares.
constexpr std::string_view password_section = "ScreenSaver";
constexpr std::string_view password_key = "Password";

// The lock file of the profile file `ansi_name` in a folder (a host path).
std::string lock_path(const std::string& folder, std::string_view ansi_name);

class ProfileFile {
  public:
    // The file of that name in the current Windows directory; nothing when
    // the name is refused.
    static std::optional<ProfileFile> named(std::string_view ansi_name);

    // The file's content; empty when it is missing or cannot be read.
    IniDocument read() const;

    // Applies the change to the file's content under the lock and writes the
    // result back, unless the content did not change. False when the file
    // could not be read or written; the file is then as it was.
    bool update(const std::function<void(IniDocument&)>& change) const;

    // True when the document holds the screen-saver password.
    static bool holds_password(const IniDocument& document);

  private:
    ProfileFile(std::string directory, std::string name)
        : directory_(std::move(directory)), name_(std::move(name)) {}

    // The path of the existing file that matches the name, if any.
    std::optional<std::string> find_existing() const;

    // The asked name as a host (UTF-8) file name.
    std::string host_name() const { return text::ansi_to_utf8(name_); }

    std::string directory_; // host path of the Windows directory
    std::string name_;      // the asked name, in Windows ANSI
};

} // namespace win16::profile
