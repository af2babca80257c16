// Handing text and a file to the system's way of sending things to someone. The web page
// has one (its share sheet, or the clipboard and a download where there is none, or the
// app around it); a desktop build has none and writes the file to a folder instead.
#pragma once

#include <functional>
#include <string>

namespace eng {

class ShareSheet {
public:
    static bool available();
    // `text` to send, and a file of that name with these bytes beside it.
    static void offer(const std::string& title, const std::string& text, const std::string& fileName,
                      const std::string& bytes);
    // Text the player copied (a pasted code); empty when there is none.
    static std::string clipboardText();
    // Asks the page for something shared with the player (a code typed in, or a file
    // picked, written under /tmp first); the answer comes to the receiver, later, as the
    // code or the file's path. Nothing happens where there is no page.
    static void ask();
    static void setReceiver(std::function<void(const std::string&)> receiver);
    static void receive(const std::string& codeOrPath);
};

}  // namespace eng
