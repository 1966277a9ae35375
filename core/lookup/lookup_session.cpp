/*
 * Runs the lookup window's steps and keeps where the lookup is. Look runs the engine lookup of the
 * current word, places the scroll bar and takes the rows. SelectLine reads one row's entry and
 * slides the list when the first or last visible line is picked. ScrollBy moves the scroll bar and
 * either slides by one entry or, at the End of another move, refills from a key record. Every
 * public step passes its view through Shown, which keeps the lines and pronunciation that
 * ShownEntry reports. SelectLine, ScrollBy and ReadShownEntry close every file set they open
 * before returning.
 */
#include "core/lookup/lookup_session.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/engine/slots.h"
#include "core/engine/trim_word.h"

namespace lex {

namespace {

// The pronunciation line of an entry: "[...]", or empty when it trims to nothing.
std::string PronunciationLine(std::string pronunciation) {
    // TrimWord works on the copy, so a pronunciation of only blanks ends up empty and gives an
    // empty line instead of brackets around nothing.
    TrimWord(pronunciation);
    return pronunciation.empty() ? std::string() : "[" + pronunciation + "]";
}

}  // namespace

LookupSession::LookupSession(EngineContext& engine, DictionarySettings& settings, KeyWaiting keyWaiting)
    : engine_(engine), settings_(settings), keyWaiting_(std::move(keyWaiting)) {}

// A negative setting counts as zero, so the size_t casts made from this value never wrap.
int LookupSession::VisibleRows() const { return std::max(0, settings_.VisibleRows); }

void LookupSession::NewScrollBar() { scroll_ = ScrollBarState(); }

// --- The scroll bar ---------------------------------------------------------------

void LookupSession::SetScrollPosition(int position) {
    // std::clamp needs low <= high; the max keeps that for a new (0, 0) or inverted range. With
    // range 1..11, 99 becomes 11 and -5 becomes 1.
    scroll_.Position = std::clamp(position, scroll_.Min, std::max(scroll_.Min, scroll_.Max));
}

void LookupSession::PlaceScrollBar(const KeyPosition& place, LookupView& view) {
    scroll_.Min = 1;
    // The range leaves out the two sentinel records: with 13 records (0 low sentinel, 1..11 words,
    // 12 high sentinel) the range is 1..11. It never drops below 1..1.
    scroll_.Max = std::max(1, place.Records - 2);
    // A negative place keeps the old position, which is clamped into the new range.
    SetScrollPosition(place.Position >= 0 ? place.Position : scroll_.Position);
    view.ScrollBarChanged = true;
}

bool LookupSession::PlaceScrollBar(const std::string& word, LookupView& view) {
    KeyPosition place;
    // Only a result of 1 counts as found; any other leaves the scroll bar untouched.
    if (WordKeyPosition(engine_, Slot(), word, place) != 1) return false;
    PlaceScrollBar(place, view);
    return true;
}

// --- Looking a word up ---------------------------------------------------------------

void LookupSession::TakeRows(int count, std::vector<ResultRow>& rows, LookupView& view) {
    // Set even for a failed lookup, so the window empties the list to match the cleared rows.
    view.List = ListChange::Refilled;
    listDirty_ = true;
    if (count < 0) {
        rows_.clear();
        view.Failures.push_back(LookupFailure::FilesInaccessible);
        return;
    }
    rows_ = std::move(rows);
    // Keeps at most `count` rows and at most the visible rows: count 5 with 3 visible keeps 3.
    const size_t kept = std::min(static_cast<size_t>(count), static_cast<size_t>(VisibleRows()));
    if (rows_.size() > kept) rows_.resize(kept);
}

LookupView LookupSession::Look(const std::string& word, bool moveScrollBar) {
    LookupView view;
    // The stored word is cut to kCurrentWordLength bytes: a 300-byte word keeps 254.
    const std::string current = word.substr(0, std::min(word.size(), kCurrentWordLength));
    settings_.CurrentWord = current;
    // The word's place in the key index is read while the slot is open for
    // the lookup; when the slot cannot be opened, the key index is tried on
    // its own, so that the failure is the one of the file that fails.
    WordLookup found;
    const int count = LookupWordQuietly(engine_, current, Slot(), moveScrollBar, keyWaiting_, found);
    // When the lookup could not open the slot, placing the scroll bar is tried alone. If that
    // fails too, the step stops here and the list is left as it was (List stays None). If it
    // succeeds, TakeRows decides from the count.
    if (!found.Opened && moveScrollBar && !PlaceScrollBar(current, view)) {
        view.ClearTranslation = true;
        view.Failures.push_back(LookupFailure::FilesInaccessible);
        return view;
    }
    // An opened lookup already read the key place, so the files are not opened a second time.
    if (found.Opened && moveScrollBar) PlaceScrollBar(found.Key, view);
    view.LookedUp = true;
    view.RightToLeft = engine_.ReversedEntry;
    view.ClearTranslation = true;
    view.Pronunciation = found.Pronunciation;
    view.Translation = std::move(found.Text);
    TakeRows(count, found.Rows, view);
    return view;
}

LookupView LookupSession::LookUp(const std::string& word) { return Shown(Look(word, true)); }

LookupView LookupSession::LookUpKeepingScrollBar(const std::string& word) { return Shown(Look(word, false)); }

LookupView LookupSession::GoTo(int slot, const std::string& word) {
    const std::string going = word;  // `word` may be the current word itself
    // Rows are cleared first, so no row of the old slot is left for a slide or selection even when
    // Look stops early.
    settings_.CurrentSlot = IsValidSlot(slot) ? slot : 0;
    rows_.clear();
    LookupView view = Look(going, true);
    // Forced to Refilled because Look can return before TakeRows, and the window must still empty
    // the list to match the cleared rows.
    view.List = ListChange::Refilled;
    view.Word = settings_.CurrentWord;
    return Shown(std::move(view));
}

// --- Translate Back --------------------------------------------------------------------

bool LookupSession::CanTranslateBack(const TranslationSelection& field) {
    if (field.Selected.empty()) return HasWayBack();
    // Any selection drops the way back here, even if the TranslateBack that follows goes nowhere.
    wayBack_.reset();
    return field.CaretLine != kSeparatorLine;
}

std::optional<LookupView> LookupSession::TranslateBack(const TranslationSelection& field) {
    // Because this check runs first, a non-empty selection has already dropped the way back, so
    // the branch below only runs with nothing selected.
    if (!CanTranslateBack(field)) return std::nullopt;
    if (wayBack_) {
        // Copied and reset before GoTo, so a way back is taken once.
        const WayBack back = *wayBack_;
        wayBack_.reset();
        return GoTo(back.Slot, back.Word);
    }
    if (field.Selected == kSeparatorLine) return std::nullopt;
    const int from = Slot();
    // Recorded before GoTo changes the slot and current word.
    wayBack_ = WayBack{from, Word().substr(0, std::min(Word().size(), kWayBackWordLength))};
    const std::string selected = field.Selected.substr(0, std::min(field.Selected.size(), kCurrentWordLength));
    LookupView view = GoTo(CounterpartSlot(from), selected);
    view.FocusWordBox = true;
    return view;
}

// --- The entry shown -----------------------------------------------------------------

LookupView LookupSession::Shown(LookupView view) {
    // Mirrors the window: clear, then append, so translation_ matches the field; the pronunciation
    // is replaced only when the view carries one.
    if (view.ClearTranslation) translation_.clear();
    translation_.insert(translation_.end(), view.Translation.Lines.begin(), view.Translation.Lines.end());
    if (view.Pronunciation) pronunciation_ = *view.Pronunciation;
    return view;
}

LookupShown LookupSession::ShownEntry() const {
    LookupShown shown;
    shown.Slot = Slot();
    shown.Word = settings_.CurrentWord;
    shown.Pronunciation = pronunciation_;
    shown.TranslationLines = translation_;
    return shown;
}

// --- Selecting a line --------------------------------------------------------------

LookupView LookupSession::Select(int line) { return Shown(SelectLine(line)); }

LookupView LookupSession::SelectLine(int line) {
    LookupView view;
    EngineContext& ctx = engine_;
    const int slot = Slot();
    // A line past the rows is handled like -1: the word stays, the translation is cleared and
    // nothing is read.
    if (line >= static_cast<int>(rows_.size())) line = -1;  // a line the rows do not back
    if (line >= 0) {
        settings_.CurrentWord = rows_[line].Word;
        view.Word = rows_[line].Word;
    }
    view.ClearTranslation = true;
    if (line < 0) return view;

    // Copied because the slides below change rows_.
    const ResultRow row = rows_[line];
    if (OpenSlotFiles(ctx, slot, kOpenReadShared) != 1) {
        view.Failures.push_back(LookupFailure::FilesCorrupted);
        return view;
    }
    // An unreadable node ends the step with no failure reported; the translation stays cleared.
    if (ReadNodeAt(ctx, row.Offset) != 1) {
        CloseSlotFiles(ctx);
        return view;
    }
    view.Pronunciation = PronunciationLine(ctx.Node.Pronunciation);
    CloseSlotFiles(ctx);
    if (ReadEntryText(ctx, row.Node.FirstTranslation, row.Node.Flags, keyWaiting_, view.Translation) != 1) {
        view.Failures.push_back(LookupFailure::FilesCorrupted);
        return view;
    }
    // The word goes into the history only after its entry was read.
    ctx.Hooks.AddToHistory(settings_.CurrentWord, slot);
    if (!PlaceScrollBar(settings_.CurrentWord, view)) view.Failures.push_back(LookupFailure::FilesInaccessible);

    listDirty_ = true;
    if (OpenSlotFiles(ctx, slot, kOpenReadShared) != 1) {
        view.Failures.push_back(LookupFailure::FilesCorrupted);
        return view;
    }
    const int last = VisibleRows() - 1;
    if (line == 0) {
        if (SlideUp(view)) view.SelectLine = 1;
    } else if (line == last) {
        if (SlideDown(view)) view.SelectLine = last - 1;
    }
    CloseSlotFiles(ctx);
    return view;
}

// --- Sliding by one entry ----------------------------------------------------------

bool LookupSession::NextLiveRow(int32_t from, int direction, ResultRow& row) {
    NodeWalk walk = WalkFromNode(Slot(), from, direction);
    std::vector<WalkEntry> found;
    // A failed walk or an empty result means the list is already at that end of the slot.
    if (StepNodeWalk(engine_, walk, INT_MAX, 1, found) < 0 || found.empty()) return false;
    row = std::move(found.front());
    return true;
}

bool LookupSession::SlideUp(LookupView& view) {
    if (rows_.empty()) return false;
    ResultRow before;
    if (!NextLiveRow(rows_[0].Node.Previous, -1, before)) return false;
    const size_t visible = static_cast<size_t>(VisibleRows());
    // A full list gives up its last row first: with 3 visible rows, 3 shrink to 2, then the insert
    // makes 3 again.
    if (rows_.size() >= visible) rows_.resize(visible > 0 ? visible - 1 : 0);
    rows_.insert(rows_.begin(), std::move(before));
    view.List = ListChange::EntryAtTop;
    return true;
}

bool LookupSession::SlideDown(LookupView& view) {
    const size_t visible = static_cast<size_t>(VisibleRows());
    // A list shorter than the window is at the end of the slot already.
    if (visible == 0 || rows_.size() < visible) return false;
    ResultRow after;
    if (!NextLiveRow(rows_[visible - 1].Node.Next, 1, after)) return false;
    rows_.erase(rows_.begin());
    rows_.push_back(std::move(after));
    view.List = ListChange::EntryAtBottom;
    return true;
}

// --- Scrolling ---------------------------------------------------------------------

LookupView LookupSession::Scroll(ScrollMove move, int thumb) { return Shown(ScrollBy(move, thumb)); }

LookupView LookupSession::ScrollBy(ScrollMove move, int thumb) {
    LookupView view;
    EngineContext& ctx = engine_;
    const int slot = Slot();
    int position = scroll_.Position;
    switch (move) {
    case ScrollMove::LineUp: position -= 1; break;
    case ScrollMove::LineDown: position += 1; break;
    case ScrollMove::PageUp: position -= VisibleRows(); break;
    case ScrollMove::PageDown: position += VisibleRows(); break;
    case ScrollMove::ThumbPosition:
    case ScrollMove::ThumbTrack: position = thumb; break;
    case ScrollMove::Top: position = scroll_.Min; break;
    case ScrollMove::Bottom: position = scroll_.Max; break;
    case ScrollMove::End:
    case ScrollMove::Other: break;
    }
    const ScrollBarState before = scroll_;
    SetScrollPosition(position);
    // Reported only when clamping left the state different from before.
    view.ScrollBarChanged = !(scroll_ == before);

    if (OpenSlotFiles(ctx, slot, kOpenReadShared) != 1) {
        view.ClearTranslation = true;
        view.Failures.push_back(LookupFailure::FilesInaccessible);
        return view;
    }
    if (move == ScrollMove::LineUp) {
        // Only line moves slide the list; once set, listDirty_ stays true.
        listDirty_ = SlideUp(view) || listDirty_;
    } else if (move == ScrollMove::LineDown) {
        listDirty_ = SlideDown(view) || listDirty_;
    }
    CloseSlotFiles(ctx);
    // An End that follows a line move does not refill, because the list has already slid.
    // lastMove_ starts as LineUp, so an End before any other move refills nothing.
    const bool afterLine = lastMove_ == ScrollMove::LineUp || lastMove_ == ScrollMove::LineDown;
    lastMove_ = move;
    if (afterLine || move != ScrollMove::End) return view;

    // A page, thumb, top or bottom move has ended: the list from the key
    // record before the scroll bar's position.
    int32_t node = 0;
    // Position 1 reads record 0, the low sentinel, so the list starts at the first word. A result
    // of -1 is reported as inaccessible files; any other result other than 1 is reported as
    // corrupted files.
    const int found = KeyRecordNode(ctx, slot, scroll_.Position - 1, node);
    if (found != 1) {
        view.Failures.push_back(found == -1 ? LookupFailure::FilesInaccessible : LookupFailure::FilesCorrupted);
        return view;
    }
    std::vector<ResultRow> rows;
    const int count = FillRowsFromNode(ctx, node, rows);
    // The translation is cleared only when the list is actually refilled.
    view.ClearTranslation = true;
    TakeRows(count, rows, view);
    return view;
}

// --- The entry of a dialog -------------------------------------------------------------

bool ReadShownEntry(EngineContext& engine, int slot, int32_t offset, const std::string& word,
                    std::vector<std::string>& translations) {
    // An offset of zero or below is refused without opening the files.
    if (offset <= 0) return false;
    EngineContext& ctx = engine;
    if (OpenSlotFiles(ctx, slot, kOpenReadShared) != 1) return false;
    std::vector<std::string> all;
    // The node must still be the shown word's (the list line was taken with it).
    const bool ok = ReadNodeAt(ctx, offset) == 1 && !ctx.Node.Node.Deleted() && ctx.Node.Word == word &&
                    ReadLiveTranslations(ctx, ctx.Node.Node.FirstTranslation, ctx.Node.Node.Flags, all) == 1;
    CloseSlotFiles(ctx);
    if (!ok) return false;
    const char note = ctx.Settings.GrammarSeparator;
    // The vector is cleared only after a successful read, so a failed read leaves the caller's
    // contents as they were.
    translations.clear();
    // Two passes keep the file order within each group. A note is a text that starts with
    // GrammarSeparator; an empty text counts as a translation.
    for (const std::string& t : all)
        if (t.empty() || t[0] != note) translations.push_back(t);
    for (const std::string& t : all)
        if (!t.empty() && t[0] == note) translations.push_back(t);
    return true;
}

}  // namespace lex
