#pragma once

// What the search tests share: the fixture with its own ".find" memory, the dialog's statement
// run as the dialog runs it, and the search window answered while it runs modally.

#include "lookup_support.h"
#include "startup_dm_support.h"

#include "KyGuiTest.h"
#include "KyZFindDlg.h"
#include "KyZQuery.h"
#include "Params.h"
#include "uBusca.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The dialog's statement for a search on the column with the comparison and text, opened as the
// search button would open it.
inline std::unique_ptr<TKyZReadOnlyQuery> abrirConsulta(TKyZFindDlg& dlg, const TKyZFindField& campo, TKyZFindComp comp,
                                                        const QString& texto)
{
    Params params;
    const QString sql = dlg.BuildSQL(campo, comp, texto, params);
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(dlg.Connection());
    q->setSQL(sql);
    for (int i = 0; i < params.Count(); ++i) {
        Param& p = q->ParamByName(params[i].Name());
        p.setDataType(params[i].DataType());
        p.setValue(params[i].Value());
    }
    q->Open();
    return q;
}

// The rows an entry lists for an empty text on its pre-selected column, as the call shapes it.
inline std::unique_ptr<TKyZReadOnlyQuery> abrirBusca(const QString& nome, const TChamadaBusca& chamada = {})
{
    TKyZFindDlg dlg;
    ConfigurarBusca(dlg, EntradaDaChamada(EntradaBusca(nome), chamada), chamada);
    return abrirConsulta(dlg, dlg.Fields()[0], fcStartingWith, QString());
}

inline int linhas(const QString& nome, const TChamadaBusca& chamada = {})
{
    return abrirBusca(nome, chamada)->RecordCount();
}

// The search window now running modally, answered by `act`; closed if the action left it open.
inline void quandoAberto(std::function<void(QDialog*)> act)
{
    whenModal([act = std::move(act)](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        auto* dialog = qobject_cast<QDialog*>(w);
        act(dialog);
        processarPendentes();
        closeIfOpen(*dialog);
    });
}

// Types the text into the search box and presses Enter there, as the user searches.
inline void pesquisar(QDialog* dialog, const QString& texto)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtText"));
    edit->setFocus();
    // Accented letters have no key of their own to send.
    edit->setText(texto);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The data module's fixture with the search catalogue and a ".find" memory of the test's own.
class BuscaFixture : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        SetKyZFindSettingsFileName(pasta.filePath(QStringLiteral("retaguarda.find")));
        GetBusca();
    }

    QTemporaryDir pasta;
};
