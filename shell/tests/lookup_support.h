#pragma once

#include "KyDBClient.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <utility>
#include <vector>

// The events a look-up left queued, deferred deletions included.
inline void processarPendentes()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A form's record, in insert state unless told: every field a text of 100, unless typed here.
inline std::unique_ptr<TKyClientDataSet> registro(const std::vector<std::pair<const char*, TFieldType>>& campos,
                                                  bool inserir = true)
{
    auto ds = std::make_unique<TKyClientDataSet>();
    for (const auto& [nome, tipo] : campos)
        ds->FieldDefs().Add(QString::fromLatin1(nome), tipo, tipo == ftString ? 100 : 0);
    ds->CreateDataSet();
    if (inserir)
        ds->Append();
    return ds;
}
