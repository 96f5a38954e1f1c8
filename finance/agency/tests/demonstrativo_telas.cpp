// The movement statement's form offscreen: the page flow (forward fills, back keeps, a jump to the
// grouped page loads the vouchers and refunds first, one to the cash closing every list it reads,
// an empty answer leaves the grid unbound), the parameters' checks, the cash-closing opener arriving on its page or
// freeing the form on an error, "Detalhes da passagem" with and without ticket management, and the agency page: by
// state twice, by a section group through its dialogs and by poles, an unknown code and a code outside the user's
// sectors with and without the right.

#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "SeccionamentosFiltro.h"
#include "uDemoMovimentoFinanceiro.h"
#include "uDetalhePassagem.h"
#include "uPaginaAgencias.h"

#include "demonstrativo_apoio.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

using namespace agencia;
using namespace demonstrativo;

namespace {

class DetalheGravado : public IDetalhePassagem {
public:
    explicit DetalheGravado(QStringList& abertas) : m_abertas(abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& p) override
    {
        m_abertas << QStringList{p.Codigo, p.Modelo.trimmed(), p.Serie.trimmed(), p.Bilhete}.join(QLatin1Char('|'));
    }

private:
    QStringList& m_abertas;
};

class TelaDemonstrativo : public DemonstrativoTeste {
protected:
    void SetUp() override
    {
        DemonstrativoTeste::SetUp();
        kyforms::Direito("actNaoRestringirSetor", true);
        Venda(1, "2026-03-10");
        Pagamento(1, "Dinheiro", "10");
        Voucher("101", "10", 1);
    }
    void TearDown() override
    {
        TServico<IDetalhePassagem>::Remover();
        DemonstrativoTeste::TearDown();
    }
    static TFDemoMovimentoFinanceiro* Form()
    {
        auto* f = new TFDemoMovimentoFinanceiro(nullptr, TDateTime::fromQDate(QDate(2026, 3, 15)));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
        return f;
    }
};

TEST_F(TelaDemonstrativo, ForwardFillsBackKeepsAndAJumpLoadsWhatTheGroupedPageReads)
{
    kyforms::Mensagens mensagens;
    TFDemoMovimentoFinanceiro* f = Form();
    EXPECT_EQ(f->edtDataFinal->Date(), TDateTime::fromQDate(QDate(2026, 3, 15)));
    EXPECT_EQ(f->cbxTipoMovimento->Text(), QStringLiteral("Ambos"));
    f->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->setActivePage(f->pagAgencias); }),
              QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));

    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), f->pagAgencias);
    EXPECT_EQ(f->cdsVoucher->RecordCount(), 0) << "nothing loads before the vouchers' page";
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsVoucher->RecordCount(), 1);
    EXPECT_EQ(f->dtsVoucher->DataSet(), f->cdsVoucher);
    ASSERT_NE(f->ParametrosCarga(f->cdsVoucher), nullptr);
    EXPECT_EQ(f->ParametrosCarga(f->cdsVoucher)->Filtro.DataInicial, QDate(2026, 3, 1));

    Voucher("102", "10", 1);
    ASSERT_TRUE(f->Assistente->selectPriorPage());
    EXPECT_EQ(f->cdsVoucher->RecordCount(), 1) << "going back reloads nothing";
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsVoucher->RecordCount(), 2) << "forward again reloads";
    EXPECT_EQ(f->cxGridVoucherRodape->Text(QStringLiteral("Bilhete")), QStringLiteral("QTD 2"));
    EXPECT_EQ(f->cxGridVoucherRodape->Text(QStringLiteral("ValorDinheiro")), QStringLiteral("10,00"));

    // A refund page with nothing to show stays unbound.
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), f->pagReembolso);
    EXPECT_EQ(f->dtsReembolso->DataSet(), nullptr);

    // Straight from the parameters to the grouped page: the vouchers and refunds it reads come first.
    TFDemoMovimentoFinanceiro* g = Form();
    ASSERT_TRUE(g->Assistente->setActivePage(g->pagAgrupado));
    EXPECT_EQ(g->cdsVoucher->RecordCount(), 2);
    EXPECT_NE(g->ParametrosCarga(g->cdsReembolso), nullptr);
    // ... and to the cash closing: every list it is built from is loaded first.
    TFDemoMovimentoFinanceiro* h = Form();
    ASSERT_TRUE(h->Assistente->setActivePage(h->pagFechamentoCaixa));
    EXPECT_NE(h->ParametrosCarga(h->cdsVoucher), nullptr);
    EXPECT_NE(h->ParametrosCarga(h->cdsOcorrencia), nullptr);
    EXPECT_EQ(h->cdsResumo->RecordCount(), 1);
}

TEST_F(TelaDemonstrativo, AnAgencyCodeUnknownOrOutsideTheSectorsIsRefusedOnThePage)
{
    kyforms::Mensagens mensagens;
    TFDemoMovimentoFinanceiro* f = Form();
    f->edtAgencia_Codigo->setText(QStringLiteral("99"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    kyforms::Direito("actNaoRestringirSetor", false);
    f->edtAgencia_Codigo->setText(QStringLiteral("3"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0003"));
    f->edtAgencia_Codigo->setText(QStringLiteral("2"));
    EXPECT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(f->Parametros().Filtro.Agencia, QStringLiteral("0002"));
    // Nothing names the agencies: a restricted user's statement keeps to his sectors.
    f->edtAgencia_Codigo->setText(QString());
    EXPECT_FALSE(f->Parametros().Filtro.FiltroSetor.isEmpty());
}

TEST_F(TelaDemonstrativo, TheCashClosingOpenerArrivesOnItsPageOrFreesTheFormOnAnError)
{
    kyforms::Mensagens mensagens;
    QString chegou;
    whenModal([&chegou](QWidget* w) {
        auto* f = qobject_cast<TFDemoMovimentoFinanceiro*>(w);
        ASSERT_NE(f, nullptr);
        chegou = QStringList{f->Assistente->activePage()->objectName(),
                             f->edtEmpresa_Codigo->Text(),
                             f->edtEmpresa_Nome->Text(),
                             f->edtAgencia_Codigo->Text(),
                             f->edtAgencia_Nome->Text(),
                             f->edtDataInicial->Date().toQDate().toString(Qt::ISODate),
                             QString::number(f->cdsVoucher->RecordCount())}
                     .join(QLatin1Char('|'));
        f->close();
    });
    ExibirFechamentoCaixa(QStringLiteral("1"), QStringLiteral("2"), TDateTime::fromQDate(QDate(2026, 3, 10)));
    EXPECT_EQ(chegou, QStringLiteral("pagFechamentoCaixa|00001|VIAÇÃO TESTE|0002|CENTRO|2026-03-10|1"));
    kyforms::Processar();
    EXPECT_EQ(FindForm<TFDemoMovimentoFinanceiro>(), nullptr);

    // An agency the statement cannot read stops the walk: the error reaches the caller, no form stays.
    EXPECT_EQ(kyforms::Erro([] {
                  ExibirFechamentoCaixa(QStringLiteral("1"), QStringLiteral("99"),
                                        TDateTime::fromQDate(QDate(2026, 3, 10)));
              }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    kyforms::Processar();
    EXPECT_EQ(FindForm<TFDemoMovimentoFinanceiro>(), nullptr);
}

TEST_F(TelaDemonstrativo, TicketDetailsOnlyWithTicketManagementAndOnTheRowsTicket)
{
    TFDemoMovimentoFinanceiro* sem = Form();
    EXPECT_TRUE(sem->navVoucherDetalhes->isHidden());
    EXPECT_FALSE(sem->navReembolsoDetalhes->isEnabled());

    QStringList abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheGravado>(abertas));
    TFDemoMovimentoFinanceiro* f = Form();
    EXPECT_FALSE(f->navVoucherDetalhes->isHidden());
    f->Assistente->setActivePage(f->pagVoucher);
    f->navVoucherDetalhesClick();
    EXPECT_EQ(abertas, QStringList{QStringLiteral("00001|VOUCHER|1|101")});
}

TEST_F(TelaDemonstrativo, AgencyPageByStateByGroupAndByPolesEachAgencyOnce)
{
    kyforms::Mensagens mensagens(mrYes);
    kyforms::AjustesBuscaTemporarios buscas;
    Exec(QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (7, 'GRUPO LESTE')"));
    Exec(QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (7, 2),"
                        " (7, 3)"));
    Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (2, 'SC', 'Santa Catarina',"
                        " 1, 1)"));
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, CodigoIBGE) VALUES (2, 'Joinville', 2, '4209102')"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 2 WHERE Id = 3"));
    TFDemoMovimentoFinanceiro* f = Form();
    TPaginaAgencias& a = *f->Agencias();
    EXPECT_EQ(a.AdicionarAgencias(TFiltroSeccionamentos::DaUF(1), 0), 1);
    EXPECT_EQ(a.AdicionarAgencias(TFiltroSeccionamentos::DaUF(1), 0), 0) << "the same state adds nothing";

    // "Grupo" › "Grupo de seccionamento" › the group: only the section not listed yet, with the group's id.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        const QList<QRadioButton*> itens = d->findChildren<QRadioButton*>();
        ASSERT_EQ(itens.size(), 2);
        itens[1]->setChecked(true);
        kyforms::EscolherNaBusca(QStringLiteral("GRUPO LESTE"));
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*d);
    });
    f->Agencias()->navAgenciaEmitenteGrupo->click();
    EXPECT_EQ(Linhas(*f->cdsAgenciaEmitente, {"Codigo", "Grupo_Id", "UF"}), QStringLiteral("0002 0 PR|0003 7 SC"));
    EXPECT_EQ(a.AdicionarAgencias(TFiltroSeccionamentos::DosPolos({1, 2}), 1), 0);
    EXPECT_EQ(a.Ids(), (QList<int>{kCentro, kRodoviaria}));

    // A code typed in the grid: zero-filled, unknown refused with the cell unchanged, a duplicate refused.
    TKyClientDataSet& l = *f->cdsAgenciaEmitente;
    l.Append();
    EXPECT_EQ(kyforms::Erro([&] { l.FieldByName("Codigo").setText(QStringLiteral("99")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    EXPECT_TRUE(l.FieldByName("Codigo").IsNull());
    l.FieldByName("Codigo").setText(QStringLiteral("2"));
    EXPECT_EQ(l.FieldByName("Codigo").AsString(), QStringLiteral("0002"));
    EXPECT_TRUE(kyforms::Erro([&] { l.Post(); }).has_value()) << "an agency is listed once";
    l.Cancel();

    // Outside the user's sectors (the session's 0002 only): unknown while restricted, listed with the right.
    mensagens.respostas << mrNo;
    a.Limpar();
    EXPECT_EQ(l.RecordCount(), 2) << "answered No";
    a.Limpar();
    EXPECT_EQ(l.RecordCount(), 0);
    kyforms::Direito("actNaoRestringirSetor", false);
    l.Append();
    EXPECT_EQ(kyforms::Erro([&] { l.FieldByName("Codigo").setText(QStringLiteral("3")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 0003"));
    kyforms::Direito("actNaoRestringirSetor", true);
    l.FieldByName("Codigo").setText(QStringLiteral("3"));
    EXPECT_EQ(l.FieldByName("Nome").AsString(), QStringLiteral("RODOVIÁRIA"));
}

} // namespace

namespace {

// On the demo operator, as a new user walks it: the last four weeks, the agencies of the Paraná
// pole, the vouchers with shares that add up to each sale's payments, and the refunds.
class DemoDemonstrativo : public FechamentoTeste {
protected:
    void SetUp() override
    {
        KyTestDb::instance().loadDemo();
        kyforms::DmDeTeste();
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0001"));
        kyforms::Direito("actNaoRestringirSetor", true);
    }
};

TEST_F(DemoDemonstrativo, TheMonthsVouchersAddUpToTheirPaymentsAndItsRefundsAreListed)
{
    kyforms::Mensagens mensagens;
    auto* f = new TFDemoMovimentoFinanceiro;
    f->setWindowFlag(Qt::Window, true);
    f->EnsureFormInitialized();
    f->edtDataInicial->setDate(TDateTime::today().addDays(-28));
    const QList<int> polos = {
        KyScalar(C(), QStringLiteral("SELECT Id FROM Polo WHERE Descricao = 'POLO PARANÁ'")).toInt()};
    EXPECT_EQ(f->Agencias()->AdicionarAgencias(TFiltroSeccionamentos::DosPolos(polos), 1), 3);
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagVoucher)) << mensagens.erros.join(QLatin1Char('|')).toStdString();
    TKyClientDataSet& v = *f->cdsVoucher;
    Currency recebido;
    int linhas = 0;
    for (v.First(); !v.Eof(); v.Next()) {
        const int venda = v.FieldByName("Venda_Id").AsInteger();
        if (venda < 88001 || venda > 88010)
            continue; // the other screens' demo vouchers
        ++linhas;
        recebido += v.FieldByName("ValorTotalRecebido").AsCurrency();
        EXPECT_EQ(v.FieldByName("DiferencaTotalBilheteRecebido").AsCurrency(), Currency())
            << v.FieldByName("Bilhete").AsString().toStdString();
    }
    EXPECT_EQ(linhas, 12) << Linhas(v, {"Bilhete"}).toStdString();
    // Every sale but the one whose voucher was cancelled on its day.
    auto pago = KyOpenQuery(C(), QStringLiteral("SELECT SUM(Valor) AS Valor FROM VendaPagamento"
                                                " WHERE Venda_Id BETWEEN 88001 AND 88010 AND Venda_Id <> 88005"));
    EXPECT_EQ(recebido, pago->FieldByName("Valor").AsCurrency());
    ASSERT_TRUE(f->Assistente->selectNextPage());
    f->cdsReembolso->setIndexFieldNames(QStringLiteral("Tipo;Bilhete"));
    EXPECT_EQ(Linhas(*f->cdsReembolso, {"Tipo", "Bilhete", "ValorDevolver"}),
              QStringLiteral("Cancelada 0000880007 0|Devolução 0000880008 56,16|Devolução 0000880009 170,91|"
                             "Devolução 000088002 113,4|SCD - Baixado 0000880011 189,9|SCD - Emitido 0000880010 0|"
                             "SCD - Emitido 0000880011 0"));
}

} // namespace
