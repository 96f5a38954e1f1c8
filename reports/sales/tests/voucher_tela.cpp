// The voucher and BP-e statement's form offscreen: opened by its registered opener with its
// pages and lists, a page loaded only when moved onto forward and kept going back, Cancel keeping
// the wizard where it was, "Data Baixa SCD" following its parameter, and "Detalhes" reaching the
// ticket, voucher and tele-sale screens, hidden while none is registered.

#include "voucher_apoio.h"

#include "KyCancelarNoServidor.h"
#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "KyDB.h"
#include "uAbridores.h"
#include "uBilhetes.h"
#include "uDemoVoucherBPev2.h"
#include "uDetalhePassagem.h"

#include <QApplication>
#include <QPushButton>

using namespace voucherTeste;
using kyforms::Erro;

namespace {

// The screens "Detalhes" opens, recording what they were asked for.
class DetalheTeste : public IDetalhePassagem {
public:
    explicit DetalheTeste(QStringList& abertas) : m_abertas(abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& p) override
    {
        // The four parts are trimmed and joined with bars, so a test can compare the whole key at
        // once: ticket F1 arrives as "00001|BPE|1|F1".
        m_abertas << QStringList{p.Codigo.trimmed(), p.Modelo.trimmed(), p.Serie.trimmed(), p.Bilhete.trimmed()}.join(
            QLatin1Char('|'));
    }

private:
    // Belongs to the test that registers the object. The service stays registered until TearDown,
    // after that local list is gone, so no details screen may be opened once the test body has
    // ended.
    QStringList& m_abertas;
};

// Stands in for two services of the same interface. The name given at construction goes before the
// id, so the record tells which of them was called: "ALP 8" or "Televenda 7".
class AlpTeste : public IAbrirAlp {
public:
    AlpTeste(QStringList& abertas, const char* nome) : m_abertas(abertas), m_nome(nome) {}
    void AbrirAlp(const QString& Alp_Id) override { m_abertas << QLatin1String(m_nome) + QLatin1Char(' ') + Alp_Id; }

private:
    QStringList& m_abertas;
    // Only the pointer is kept, so the text must outlive the object; the tests pass literals.
    const char* m_nome;
};

class TelaVoucherBPe : public VoucherBPeTeste {
protected:
    void SetUp() override
    {
        VoucherBPeTeste::SetUp();
        Venda(1, {Passagem({.Bilhete = "V1"})});
        Passagem({.Bilhete = "F1", .Modelo = "BPE"});
        // Both are confirmed and dated inside the period that Abrir sets. They differ in type
        // because the type decides which screen "Detalhes" opens.
        Exec({"INSERT INTO Alp (Id, Numero, Tipo, Confirmada, DataRegistro, Seccionamento_Id_AgenciaEmitente,"
              " Seccionamento_Id_AgenciaDestino) VALUES (7, 70, 'TELEVENDA', 1, '2026-11-05', 1, 2),"
              " (8, 80, 'Agência', 1, '2026-11-05', 1, 2)"});
        // Must run before Abrir, which finds the opener by its name.
        RegistrarDemoVoucherBPev2();
    }
    void TearDown() override
    {
        // The registry outlives the test, so whatever one test registered is taken out here; the
        // details test relies on starting with none. The other tests register nothing, so the
        // removals also run for absent services.
        TServico<IDetalhePassagem>::Remover();
        TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirAlp"));
        TServico<IAbrirAlp>::Remover(QStringLiteral("AbrirTelevenda"));
        VoucherBPeTeste::TearDown();
    }
    // The opener returns nothing, so the form is looked up by its type. The period covers the
    // whole of November 2026, where the rows of SetUp lie.
    TFDemoVoucherBPev2* Abrir()
    {
        Abridor(QStringLiteral("ExibirDemoVoucherBPev2"))();
        auto* f = FindForm<TFDemoVoucherBPev2>();
        f->edtDataInicial->setText(QStringLiteral("01/11/2026"));
        f->edtDataFinal->setText(QStringLiteral("30/11/2026"));
        return f;
    }
};

TEST_F(TelaVoucherBPe, PagesListsAndForwardLoads)
{
    TFDemoVoucherBPev2* f = Abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de Voucher e BPe"));
    QStringList titulos;
    for (int i = 0; i < f->Assistente->pageCount(); ++i)
        titulos << f->Assistente->page(i)->title();
    EXPECT_EQ(titulos,
              (QStringList{"Parâmetros", "Agências", "Voucher", "Voucher ALP", "Voucher serviços", "Reembolso voucher",
                           "Fiscal", "Reembolso fiscal", "Nota fiscal", "Taxa administrativa"}));
    // The counts include hidden fields: "Codigo" is among the 35 here although it is not visible.
    EXPECT_EQ(f->cdsVoucher->FieldCount(), 35);
    EXPECT_EQ(f->cdsVoucherServicos->FieldCount(), 34);
    EXPECT_EQ(f->cdsBPe->FieldCount(), 31);
    EXPECT_EQ(f->cdsReembolso->FieldCount(), 37);
    EXPECT_EQ(f->cdsReembolsoFiscal->FieldCount(), 31);
    EXPECT_EQ(f->cdsNotaFiscal->FieldCount(), 36);
    EXPECT_EQ(f->cdsVoucherALP->FieldCount(), 19);
    EXPECT_EQ(f->cdsTaxaAdministrativa->FieldCount(), 29);
    EXPECT_FALSE(f->cdsVoucher->FieldByName("Codigo").Visible());
    EXPECT_FALSE(f->cdsNotaFiscal->FieldByName("ValorEmpresaAgenciadora").Visible());
    // Without the parameter the refund list keeps "Data Baixa SCD" but does not show it.
    EXPECT_FALSE(f->cdsReembolso->FieldByName("DataBaixaSCD").Visible());

    // Moving to the fiscal page through the map loads it alone.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->cdsBPe, {"Bilhete"}), QStringList{"F1"});
    // V1 lies in the period, so an empty list shows that jumping over the voucher page did not
    // load it.
    EXPECT_TRUE(f->cdsVoucher->IsEmpty());
    EXPECT_EQ(f->Resultado(TPagina::BPe).Grade->model()->rowCount(), 1);
    // Back keeps it, with the parameters changed meanwhile; forward again loads it anew.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagVoucher); }), std::nullopt);
    EXPECT_TRUE(f->cdsVoucher->IsEmpty()) << "moving back loads nothing";
    // F1 belongs to company 00001, so a fresh load with this company finds nothing, while a page
    // that was merely kept would still show F1.
    f->edtEmpresa_Codigo->setText(QStringLiteral("00002"));
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    EXPECT_TRUE(f->cdsBPe->IsEmpty());
    EXPECT_EQ(f->Resultado(TPagina::BPe).Dados->RecordCount(), 0);
}

TEST_F(TelaVoucherBPe, CancelKeepsTheWizardWhereItWas)
{
    TFDemoVoucherBPev2* f = Abrir();
    // With F1 from SetUp there are four BP-e, the count expected at the end.
    for (const char* b : {"F2", "F3", "F4"})
        Passagem({.Bilhete = b, .Modelo = "BPE"});
    kyforms::Mensagens mensagens(mrYes);
    // The wait window's Cancel, confirmed, while the rows are read.
    const auto cancelar = [] {
        // The test holds no pointer to the wait window, so it is searched for by object name among
        // the top-level widgets. When none is visible, nothing is clicked.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("KyWaitDlg") && w->isVisible())
                w->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    };
    // The event comes with each row added to the list, which puts the click in the middle of the
    // reading rather than before or after it.
    f->cdsBPe->OnNewRecord = [&](DataSet&) { cancelar(); };
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), QStringLiteral("(abort)"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(f->Resultado(TPagina::BPe).Fonte->DataSet(), nullptr) << "the grid stays detached";
    // Without this the second load would press Cancel again and abort as well.
    f->cdsBPe->OnNewRecord = {};
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    // Exactly four: rows read before the abort are neither kept nor doubled by the new load.
    EXPECT_EQ(f->cdsBPe->RecordCount(), 4);
}

TEST_F(TelaVoucherBPe, CancelWhileTheServerRunsTheStatementKillsItThere)
{
    TFDemoVoucherBPev2* f = Abrir();
    // The ticket table another workstation holds keeps the statement on the server.
    auto dono = KyTestDb::instance().connect();
    // The lock and the probe need connections of their own, since the form's reading connection is
    // the one that will be blocked.
    auto sonda = KyTestDb::instance().connect();
    dono->ExecuteDirect(QStringLiteral("LOCK TABLES RoDaz.MVDQA50 WRITE"));
    KyCancelarNoServidor cancelar(*sonda, DM->ConnectionLeitura, QStringLiteral("MVDQA50"));
    kyforms::Mensagens mensagens(mrYes);
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), QStringLiteral("(abort)"));
    // Released only after the abort, so the statement could not have ended by itself. The load
    // further down needs the table free again.
    dono->ExecuteDirect(QStringLiteral("UNLOCK TABLES"));
    ASSERT_TRUE(cancelar.cancelou());
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Deseja cancelar esta operação?")});
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_TRUE(f->cdsBPe->IsEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("KyWaitDlg") && w->isVisible());
    // The same form loads again, which shows that its reading connection still works after the
    // statement was killed.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->cdsBPe, {"Bilhete"}), QStringList{"F1"});
}

TEST_F(TelaVoucherBPe, DetailsReachTheirScreensAndHideWithoutThem)
{
    TFDemoVoucherBPev2* f = Abrir();
    TKywwNavButton* passagem = f->Resultado(TPagina::BPe).Detalhes;
    TKywwNavButton* alp = f->Resultado(TPagina::VoucherALP).Detalhes;
    EXPECT_FALSE(passagem->isVisible() || passagem->isEnabled());
    EXPECT_FALSE(alp->isEnabled());
    // The administrative fee page has no such button, so code going through all the pages must
    // expect null here.
    EXPECT_EQ(f->Resultado(TPagina::TaxaAdministrativa).Detalhes, nullptr);

    QStringList abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheTeste>(abertas));
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirAlp"), std::make_unique<AlpTeste>(abertas, "ALP"));
    TServico<IAbrirAlp>::Registrar(QStringLiteral("AbrirTelevenda"), std::make_unique<AlpTeste>(abertas, "Televenda"));
    // The form was already open when the services were registered, so the button follows the
    // registry and not its state at opening.
    EXPECT_TRUE(alp->isEnabled());

    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagBPe); }), std::nullopt);
    f->DetalhesClick(TPagina::BPe);
    // Voucher ALP comes before the fiscal page, and moving back loads nothing. Returning to the
    // parameters first makes the next move a forward one.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagMestre); }), std::nullopt);
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagVoucherALP); }), std::nullopt);
    EXPECT_EQ(Linhas(*f->cdsVoucherALP, {"ALP_Tipo", "ALP_Id"}), (QStringList{"Agência|8", "TELEVENDA|7"}));
    f->cdsVoucherALP->First();
    f->DetalhesClick(TPagina::VoucherALP);
    // The first row, "Agência", went to AbrirAlp; this one is "TELEVENDA" and goes to the other
    // service with its id 7.
    f->cdsVoucherALP->Next();
    f->DetalhesClick(TPagina::VoucherALP);
    EXPECT_EQ(abertas, (QStringList{"00001|BPE|1|F1", "ALP 8", "Televenda 7"}));
}

} // namespace
