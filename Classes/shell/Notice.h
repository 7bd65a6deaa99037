// The two overlays every screen shares: the tips layer and the message board. One Notice holds both, so what
// is queued or shown survives a change of screen; it also turns task, sudden-event and coin notices into
// tips and board lines.
#pragma once

#include "Classes/core/Event.h"
#include "Classes/shell/Board.h"
#include "Classes/shell/Tips.h"

#include <map>
#include <memory>
#include <string>

class Notice : public custom::Event {
  public:
    static constexpr int TIPS_Z_ORDER = 52;
    static constexpr int BOARD_Z_ORDER = 50;
    static const custom::EventName<platform::VariantMap> FOLD;   // "foldBoard": {height (float), fold (bool)}
    static const custom::EventName<platform::VariantMap> UNFOLD; // "unfoldBoard": declared, never sent

    static Notice *getInstance();
    static void destoryInstance();
    static bool exists();

    // Off its old screen, bubbles removed (the queue kept); the caller adds it at TIPS_Z_ORDER named "tips".
    std::shared_ptr<Tips> getTips();
    // Off its old screen, in main mode (the manor's main panel) or sub mode; the caller adds it at BOARD_Z_ORDER.
    std::shared_ptr<Board> getBoard(bool mainMode);
    float getBoardHeight() const;
    // The bottom edge of the room above the board and its fold button, from the window's bottom.
    float getBoardTop() const;
    // The overlays where they are now, left on their screen.
    const std::shared_ptr<Tips> &peekTips() const { return tips; }
    const std::shared_ptr<Board> &peekBoard() const { return board; }

    void postTips(const std::string &text) { postTips(text, 0); }
    // Style 1 red, 2 yellow, anything else white; one tip per non-empty line.
    void postTips(const std::string &text, int style);
    // Shown on the board and kept in the board history.
    void postBoard(const std::string &text);
    // Settles the workers' gain of the time away and reports it as tips and a board line (nothing when
    // nothing was gained).
    void postGainReport();
    void foldNoticeBoard();
    void unfoldNoticeBoard();

  private:
    Notice();
    ~Notice() override;
    template <class Payload, class Listener>
    void listen(custom::Event *emitter, const custom::EventName<Payload> &event, Listener listener) {
        custom::ListenerHandle handle = emitter->addListener(event, std::move(listener));
        listeners[handle.id] = {handle, emitter};
    }
    void announceFold(bool fold);
    void coinReport(const platform::VariantMap &change);

    std::shared_ptr<Board> board;
    std::shared_ptr<Tips> tips;
    std::map<std::uint64_t, std::pair<custom::ListenerHandle, custom::Event *>> listeners;
};
