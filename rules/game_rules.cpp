// Placeholder until the rules engine is built.
#include "rules/game_rules.h"
QString FormatLogLine(const QString&, qint16, qint16, qint16) { return {}; }
GameRules::GameRules(GameData& game, GameWindow& window) : g(game), w(window) {}
void GameRules::CompNewGame() {}
QString GameRules::CompMove() { return {}; }
void GameRules::SubmitGuess() {}
void GameRules::ShowLogLine(LogBox, const QString&) {}
void GameRules::RecordAdverMove(const QString&) {}
void GameRules::EvaluateGameEnd(Opponent) {}
void GameRules::SendToAdver(const QString&, const QString&) {}
