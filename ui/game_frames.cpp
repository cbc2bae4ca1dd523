// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/game_frames.h"

#include "ui/chat_panel.h"
#include "ui/guess_frame.h"
#include "ui/number_entry_frame.h"
#include "ui/own_number_frame.h"
#include "ui/set_up_frame.h"

// Creates the five frames with the client area as their parent, then copies the pointers to their
// controls into members under the layout's names. Members are initialized in the order the struct
// declares them, so the frames must stay declared ahead of the pointers read from them. The copies
// own nothing and point at the same controls, so a change through either name shows in both.
GameFrames::GameFrames(QWidget* client)
    : numberEntry(new NumberEntryFrame(client)), ownNumber(new OwnNumberFrame(client)), guess(new GuessFrame(client)),
      setUp(new SetUpFrame(client)), chat(new ChatPanel(client)),
      FrameGameNew(numberEntry), Label1{ownNumber->numberLabel, numberEntry->limitLabel, numberEntry->promptLabel},
      TextGameNew(numberEntry->numberBox), CommandGameNew(numberEntry->startButton), FrameMe(ownNumber),
      TextMeNum(ownNumber->numberBox), TextFromAdver(ownNumber->opponentGuesses), FrameAdver(guess),
      TextSetNum(guess->guessBox), CommandSet(guess->enterButton), TextFromMe(guess->ownGuesses), FrameNetParam(setUp),
      TextIPMe(setUp->ownAddressBox), Label4(setUp->ownAddressLabel), TextIPAdver(setUp->peerAddressBox),
      Label3(setUp->peerAddressLabel), TextLenOfNum(setUp->lengthBox), Label5(setUp->lengthLabel),
      OptionServer(setUp->roleButtons), CommandConnection(setUp->connectButton),
      FrameChat(chat), Label2{chat->ownLabel, chat->peerLabel}, TextMessageFromMe(chat->ownMessages),
      TextMessageFromAdver(chat->peerMessages)
{}
