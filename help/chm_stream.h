// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The objects of a help file as its reader sent them (help/chm_stream_format.h), in
// the order sent. Bytes that break the form end the list where they start; a path sent
// twice keeps its first data.
struct ChmObjects {
    QList<QString> paths;
    QList<QByteArray> data;
    bool complete = false;   // the end record came: the reader got through the whole file
};
ChmObjects ParseChmStream(QByteArrayView stream);
