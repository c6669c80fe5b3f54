/*
 * Opens a document and turns a failed attempt into a message box. The name is clipped, cut and
 * converted to UTF-8, then handed to the replacement opener or, when none is set, to the suite's.
 * The code that comes back is traced before it is looked up as a message. The replacement is
 * shared by all threads, so a mutex guards it.
 */
#include "frame/abre_documento.h"

#include <mutex>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/message.h"

namespace dara::frame {

namespace {

std::mutex g_opener_mutex;
std::function<int(const std::string&)> g_opener;

int open_file(const std::string& path) {
  std::function<int(const std::string&)> opener;
  {
    // The function is copied under the lock and called after its release, so a slow opener does
    // not block set_document_opener and may even call it.
    std::lock_guard lock(g_opener_mutex);
    opener = g_opener;
  }
  return opener ? opener(path) : waf55::open_document(path);
}

}  // namespace

std::string_view document_message(int code) {
  switch (code) {
    case 0: return "Out of memory or file is corrupt when running program";
    case -1: return "The program that opens the file did not answer in time";  // ours: killed when its time was up
    case 2: return "File not found";
    case 3: return "Path not found";
    case 5: return "Sharing violation";
    case 6: return "Data segment error";
    case 8: return "Not enough memory to run program";
    case 10: return "Incorrect Windows version";
    case 11: return "Invalid program file.  Non Windows or corrupt .exe file";
    case 12: return "Not a Windows program";
    case 13: return "MS-DOS 4.0 program";
    case 14: return "Unknown program type";
    case 15: return "Can not run a real mode program";
    case 16: return "This program is already running and can only have one instance running";
    case 19: return "This is a compressed program file";
    case 20: return "One or more run time libraries are missing or corrupt";
    case 21: return "This program requires 32bit extension for Windows";
    case 31: return "No program associated with this file";
    default: return "";
  }
}

void set_document_opener(std::function<int(const std::string& path)> opener) {
  std::lock_guard lock(g_opener_mutex);
  g_opener = std::move(opener);
}

void AbreDocumento(int32_t, std::string_view file_name) {
  // The size 256 counts the terminator, leaving 255 characters. The cut comes while each character
  // is one byte, so it cannot split a UTF-8 sequence.
  std::string name = rt::fit_cstring(rt::clip(file_name), 256);
  int code = open_file(rt::cp1252_to_utf8(name));
  trace::emit("document.open", {{"file", trace::text(name)}, {"code", code}});
  // Code 32 goes on from here, but finds no message and shows nothing.
  if (code > 32) return;
  std::string_view text = document_message(code);
  if (text.empty()) return;
  window::message(rt::clip(text) + "\r\n" + rt::clip(name));
}

}  // namespace dara::frame
