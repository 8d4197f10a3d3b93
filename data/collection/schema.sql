-- The replay collection, quorvel.db3: the tables the program reads and writes, and the root group.
-- The build makes the delivered empty database from this file (tools/collection/); the program
-- never creates or alters a table.
--
-- The columns of each table are in the order in which the program's statements list them. Every
-- numeric column is INTEGER, so that a value compares as a number whatever way it was written.
-- The IDs are given by the program (the highest in use plus one), never by the database.

CREATE TABLE Replay (
  ReplayID INTEGER PRIMARY KEY,
  MapID INTEGER NOT NULL,
  CreatorID INTEGER NOT NULL,
  ReplayFilename TEXT NOT NULL,
  War3Version TEXT NOT NULL,
  GameLength INTEGER NOT NULL,
  ReplayInsertDate INTEGER NOT NULL,
  Rating INTEGER NOT NULL,
  ReplayComment TEXT NOT NULL,
  ReplayGroupID INTEGER NOT NULL
);

CREATE TABLE ReplayGroup (
  ReplayGroupID INTEGER PRIMARY KEY,
  GroupName TEXT NOT NULL,
  ParentGroupID INTEGER NOT NULL
);

-- One row per occupied slot of a replay.
CREATE TABLE ReplayPlayer (
  NicknameID INTEGER NOT NULL,
  ReplayID INTEGER NOT NULL,
  SlotNumber INTEGER NOT NULL,
  TeamNumber INTEGER NOT NULL,
  Race INTEGER NOT NULL,
  IsWinner INTEGER NOT NULL
);

CREATE TABLE Nickname (
  NicknameID INTEGER PRIMARY KEY,
  Nickname TEXT NOT NULL,
  PlayerID INTEGER NOT NULL
);

CREATE TABLE Map (
  MapID INTEGER PRIMARY KEY,
  MapName TEXT NOT NULL
);

-- What the program looks up: a replay by its file (adding a file again replaces its entry), the
-- replays of a group (the list shown), the players of a replay, the replays of a player, of a
-- map and of a race (searches), a nickname and a map by name (the rows shared by all replays).
CREATE INDEX ReplayByFilename ON Replay (ReplayFilename);
CREATE INDEX ReplayByGroup ON Replay (ReplayGroupID, ReplayID);
CREATE INDEX ReplayByMap ON Replay (MapID);
CREATE INDEX ReplayPlayerByReplay ON ReplayPlayer (ReplayID);
CREATE INDEX ReplayPlayerByRace ON ReplayPlayer (Race, ReplayID);
CREATE INDEX ReplayPlayerByNickname ON ReplayPlayer (NicknameID);
CREATE INDEX NicknameByName ON Nickname (Nickname);
CREATE INDEX MapByName ON Map (MapName);

INSERT INTO ReplayGroup VALUES (1, 'Replays', 0);
