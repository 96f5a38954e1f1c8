#pragma once

// What the gazetteer's screen tests share: the process's one data module connected to the test
// server, counts and texts read through it, the message of a step that raises, and the forms a
// test left freed.

#include "DataModule.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyTestDb.h"
#include "KyZFindDlg.h"
#include "uBase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace lugares {

// The data module the screens read, made when no suite left one, both connections connected.
inline TDM& Dm()
{
    return kyforms::DmDeTeste();
}

// Frees the data module the suite made, so that the next suite can make its own.
inline void LiberarDm()
{
    kyforms::LiberarDmDeTeste();
}

// The helpers every screen test shares.
using kyforms::AjustesBuscaTemporarios;
using kyforms::Contar;
using kyforms::Direito;
using kyforms::Erro;
using kyforms::EscolherNaBusca;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::Texto;

} // namespace lugares
