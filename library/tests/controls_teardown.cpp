// A window goes with its data sources still attached, whichever dies first: the dataset (a member
// of the window, a child made before or after the controls, a detail following the window's master)
// or the window (the dataset outlives it). Nothing shown or following it reads the dead one, also
// with a grid cell or a bound edit holding typed text, a footer summing and a navigator: under the
// address sanitizer of the test build a read of a freed dataset fails the run.

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGuiTest.h"
#include "KyMessages.h"
#include "KywwDBNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Dono { Membro, FilhoAntes, FilhoDepois, Fora };
enum class Foco { Grade, Edicao };

void Definir(TKyClientDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("Id"), ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    ds.FieldDefs().Add(QStringLiteral("Tarifa"), ftCurrency);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Id")).setAsInteger(i);
        ds.FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("Linha %1").arg(i));
        ds.FieldByName(QStringLiteral("Tarifa")).setAsCurrency(Currency(10 * i));
        ds.Post();
    }
    ds.First();
}

// A screen's shape: its master dataset where the owner puts it, a detail of it made by the window,
// and the controls every kind of screen binds to them.
class Janela : public QWidget {
public:
    Janela(Dono dono, TKyClientDataSet* fora)
    {
        resize(640, 480);
        if (dono == Dono::FilhoAntes)
            mestre = new TKyClientDataSet(this);
        auto* layout = new QVBoxLayout(this);
        dtsMestre = new TKyDataSource(this);
        dtsDetalhe = new TKyDataSource(this);
        grade = new TKyDBGrid(this);
        grade->setDataSource(dtsMestre);
        rodape = new TKyDBGridFooter(grade, this);
        rodape->SetSum(QStringLiteral("Tarifa"), QStringLiteral("#,##0.00"));
        navegador = new TKywwDBNavigator(this);
        navegador->setDataSource(dtsMestre);
        nome = new TKyDBEdit(this);
        nome->setDataSource(dtsMestre);
        nome->setDataField(QStringLiteral("Nome"));
        auto* gradeDetalhe = new TKyDBGrid(this);
        gradeDetalhe->setDataSource(dtsDetalhe);
        for (QWidget* w : std::initializer_list<QWidget*>{grade, rodape, navegador, nome, gradeDetalhe})
            layout->addWidget(w);
        if (dono == Dono::Membro) {
            membro = std::make_unique<TKyClientDataSet>();
            mestre = membro.get();
        } else if (dono == Dono::FilhoDepois) {
            mestre = new TKyClientDataSet(this);
        } else if (dono == Dono::Fora) {
            mestre = fora;
        }
        Definir(*mestre);
        dtsMestre->setDataSet(mestre);
        detalhe = new TKyClientDataSet(dono == Dono::FilhoDepois ? this : nullptr);
        if (dono != Dono::FilhoDepois)
            membroDetalhe.reset(detalhe);
        Definir(*detalhe);
        detalhe->setIndexFieldNames(QStringLiteral("Id"));
        detalhe->setMasterSource(dtsMestre);
        detalhe->setMasterFields(QStringLiteral("Id"));
        dtsDetalhe->setDataSet(detalhe);
    }

    TKyClientDataSet* mestre = nullptr;
    TKyClientDataSet* detalhe = nullptr;
    TKyDataSource* dtsMestre = nullptr;
    TKyDataSource* dtsDetalhe = nullptr;
    TKyDBGrid* grade = nullptr;
    TKyDBGridFooter* rodape = nullptr;
    TKywwDBNavigator* navegador = nullptr;
    TKyDBEdit* nome = nullptr;

private:
    // Declared last, so they go first: before the window's children.
    std::unique_ptr<TKyClientDataSet> membroDetalhe;
    std::unique_ptr<TKyClientDataSet> membro;
};

TEST(Teardown, AWindowGoesWithItsSourcesAttachedWhicheverOfItsDatasetsDiesFirst)
{
    QStringList erros;
    ApplicationOnException = [&](const Exception& e) { erros << e.message(); };
    for (Dono dono : {Dono::Membro, Dono::FilhoAntes, Dono::FilhoDepois, Dono::Fora}) {
        for (Foco foco : {Foco::Grade, Foco::Edicao}) {
            SCOPED_TRACE(testing::Message() << "dono " << int(dono) << ", foco " << int(foco));
            TKyClientDataSet fora;
            auto* janela = new Janela(dono, &fora);
            QPointer<QWidget> vigia(janela);
            janela->show();
            janela->activateWindow();
            QApplication::processEvents();
            ASSERT_EQ(janela->grade->model()->rowCount(), 3);
            ASSERT_EQ(janela->rodape->Text(QStringLiteral("Tarifa")), QStringLiteral("60,00"));
            ASSERT_EQ(janela->detalhe->RecordCount(), 1);
            janela->mestre->Next();
            if (foco == Foco::Grade) {
                // A cell being edited, its text not yet written into the record.
                janela->grade->setFocus(Qt::TabFocusReason);
                const QModelIndex celula = janela->grade->model()->index(1, 1);
                janela->grade->setCurrentIndex(celula);
                janela->grade->edit(celula);
                QApplication::processEvents();
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                typeText(editor, QStringLiteral("x"));
            } else {
                janela->nome->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                typeText(janela->nome->Editor(), QStringLiteral("y"));
            }
            ASSERT_EQ(janela->mestre->State(), TDataSetState::dsEdit);
            // Deleted while shown, as the main window's children go when the program ends.
            delete janela;
            QApplication::processEvents();
            EXPECT_TRUE(vigia.isNull());
            if (dono == Dono::Fora) {
                // What outlives the window goes on alone: nothing of the window hears it.
                fora.Post();
                fora.First();
                fora.Append();
                fora.FieldByName(QStringLiteral("Id")).setAsInteger(4);
                fora.Post();
                fora.Close();
            }
        }
    }
    ApplicationOnException = nullptr;
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

} // namespace
