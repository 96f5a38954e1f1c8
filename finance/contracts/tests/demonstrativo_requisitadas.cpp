// The statement of requisitioned-ticket sales over tickets of two years: months kept apart by
// their year, the invoiced value with the contract's increase or discount, ALP-only invoices
// counting as invoiced without increase, a null fare part counted 0, a ticket's first
// requisitioned ticket only; the filters; the lists of one month; and the screen's checks, its
// total row and its buttons through the sales statements' details service.

#include "DemoVendaPasRequisitada.h"
#include "uDemoVendaPasRequisitada.h"

#include "alp_apoio.h"

#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uDemonstrativosVenda.h"

#include <gtest/gtest.h>

using kyforms::Erro;

namespace financeiro {
namespace {

class DemoRequisitadaTeste : public AlpTeste {
protected:
    void SetUp() override
    {
        AlpTeste::SetUp();
        comAcrescimo = ContratoFat(STipoPassagemRequisitada, 701, "10", "0");
        comDesconto = ContratoFat(STipoPassagemRequisitada, 702, "0", "10");
        rFaturada = Requisicao(comAcrescimo, 0, "0", 1);
        rPorAlp = Requisicao(comAcrescimo, 0, "0", 1);
        rPendente = Requisicao(comAcrescimo, 0, "0", 1);
        rDesconto = Requisicao(comDesconto, 0, "0", 1);
        // Each ticket is worth 88,00 (80 + 1,50 + 4 + 2 + 0,50) unless said.
        Bilhete("BPR", "1", "0000000001", "2025-03-10");
        PassagemTemp(comAcrescimo, "0000000001", "80.00", rFaturada);
        Bilhete("BPR", "1", "0000000002", "2026-03-05"); // no requisition: to invoice
        Bilhete("BPR", "1", "0000000003", "2026-03-06");
        PassagemTemp(comAcrescimo, "0000000003", "80.00", rPorAlp);
        PassagemTemp(comAcrescimo, "0000000003", "80.00", rFaturada); // a later one: not its requisition
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Viagem = '2026-03-20' WHERE Bilhete = '0000000003'"));
        // No insurance and a discount item of 10: 76,50; its requisition's invoice still pending.
        Bilhete("BPR", "1", "0000000004", "2026-03-07");
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Seguro = NULL WHERE Bilhete = '0000000004'"));
        Exec(QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                            " ValorDesconto) VALUES (1, '00001', 'BPR', '1', '0000000004', 'Cupom', 10)"));
        PassagemTemp(comAcrescimo, "0000000004", "80.00", rPendente);
        Bilhete("BPR", "1", "0000000005", "2026-04-02");
        PassagemTemp(comDesconto, "0000000005", "80.00", rDesconto);
        // Left out: another ticket type, a cancelled ticket.
        Bilhete("BPR", "1", "0000000006", "2026-03-08", "01");
        Bilhete("BPR", "1", "0000000007", "2026-03-08");
        Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Bilhete = '0000000007'"));

        // The requisition invoice of the first, approved with an active title received.
        const int fatura = Fatura(rFaturada, "Aprovada");
        Exec(QStringLiteral("UPDATE Fatura SET Contrato_Id = :C WHERE Id = :F"), {{"C", comAcrescimo}, {"F", fatura}});
        Exec(QStringLiteral("INSERT INTO ContaRecebimento (DataLancamento, HoraLancamento) VALUES ('2025-05-01',"
                            " '10:00')"));
        const int recebimento = kyforms::UltimoId();
        const int titulo = Titulo(comAcrescimo, QStringLiteral("R-96"), "96.80");
        Exec(QStringLiteral("UPDATE ContaReceber SET Fatura_Id = :F, DataRecebimento = '2025-05-01',"
                            " ContaRecebimento_Id = :R WHERE Id = :T"),
             {{"F", fatura}, {"R", recebimento}, {"T", titulo}});
        Exec(QStringLiteral("UPDATE Fatura SET Contrato_Id = :C WHERE Id = :F"),
             {{"C", comAcrescimo}, {"F", Fatura(rPendente, "Pendente")}});
        Exec(QStringLiteral("UPDATE Fatura SET Contrato_Id = :C WHERE Id = :F"),
             {{"C", comDesconto}, {"F", Fatura(rDesconto, "Aprovada")}});
        // The second is billed only by an approved invoice of a voucher of its requisition.
        const int alp = Alp(rPorAlp, 9001);
        Exec(QStringLiteral("INSERT INTO Fatura (StatusFatura, DataFatura, ValorTotal, Contrato_Id) VALUES"
                            " ('Aprovada', '2026-04-01', 96.80, :C)"),
             {{"C", comAcrescimo}});
        Exec(QStringLiteral("INSERT INTO RequisitadaFaturaItem (RequisitadaFatura_Id, ALP_Id) VALUES (:F, :A)"),
             {{"F", kyforms::UltimoId()}, {"A", alp}});
    }

    static TFiltroDemoRequisitada Periodo() { return {.Inicial = QDate(2025, 1, 1), .Final = QDate(2026, 12, 31)}; }

    int comAcrescimo = 0, comDesconto = 0;
    int rFaturada = 0, rPorAlp = 0, rPendente = 0, rDesconto = 0;
};

// A statement row as "name qty issued invoiced increase discount received to-receive to-invoice".
QString Linha(const TLinhaDemoRequisitada& l)
{
    QStringList v{l.MesNome, QString::number(l.Quantidade)};
    for (const Currency& c : {l.TotalEmitido, l.TotalFaturado, l.TotalFaturadoAcrescimo, l.TotalFaturadoDesconto,
                              l.TotalFaturadoRecebido, l.TotalFaturadoAReceber, l.TotalAFaturar})
        v << c.toString();
    return v.join(QLatin1Char(' '));
}

QStringList Linhas(const std::vector<TLinhaDemoRequisitada>& linhas)
{
    QStringList r;
    for (const auto& l : linhas)
        r << Linha(l);
    return r;
}

} // namespace

TEST_F(DemoRequisitadaTeste, MonthsOfTwoYearsStayApartWithTheirInvoicedIncreasesAndDiscounts)
{
    const auto linhas = CalcularDemoVendaPasRequisitada(C(), Periodo());
    EXPECT_EQ(Linhas(linhas), (QStringList{
                                  // Billed +10 % by its requisition invoice and received.
                                  QStringLiteral("MARÇO/2025 1 88 96.8 8.8 0 96.8 0 0"),
                                  // Billed only through the ALP invoice (+10 %, no increase shown); the other two
                                  // still to invoice, one of them worth 76,50 with no insurance and its discount.
                                  QStringLiteral("MARÇO/2026 3 252.5 96.8 0 0 0 96.8 164.5"),
                                  // Billed -10 % by its requisition invoice, not received.
                                  QStringLiteral("ABRIL/2026 1 88 79.2 0 8.8 0 79.2 0"),
                                  QStringLiteral(" 5 428.5 272.8 8.8 8.8 96.8 176 164.5"),
                              }));
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(linhas.back().Quebra, 1);
    EXPECT_EQ(linhas[1].Mes, 202603);
}

// The invoiced value is rounded per ticket, whether the tickets of a requisition's month share
// their value or not: +10 % of 88,05 is 96,86 each, not half of 193,71.
TEST_F(DemoRequisitadaTeste, InvoicedValueIsRoundedPerTicketOfTheSameValue)
{
    for (const char* bilhete : {"0000000011", "0000000012", "0000000013"}) {
        Bilhete("BPR", "1", bilhete, "2025-06-10", "02", bilhete[9] == '3' ? "80.00" : "80.05");
        PassagemTemp(comAcrescimo, bilhete, "80.00", rFaturada);
    }
    const auto linhas = CalcularDemoVendaPasRequisitada(C(), Periodo());
    ASSERT_GE(linhas.size(), 2u);
    EXPECT_EQ(financeiro::Linha(linhas[1]), QStringLiteral("JUNHO/2025 3 264.1 290.52 26.42 0 290.52 0 0"));
}

TEST_F(DemoRequisitadaTeste, EachFilterNarrowsTheTickets)
{
    struct Caso {
        const char* nome;
        TFiltroDemoRequisitada filtro;
        int quantidade;
    };
    const auto com = [](auto altera) {
        TFiltroDemoRequisitada f = Periodo();
        altera(f);
        return f;
    };
    for (const Caso& c : {
             Caso{"typed company padded", com([](auto& f) { f.Empresa_Codigo = QStringLiteral("1"); }), 5},
             Caso{"other company", com([](auto& f) { f.Empresa_Codigo = QStringLiteral("00002"); }), 0},
             Caso{"typed agency padded", com([](auto& f) { f.Agencia_Codigo = QStringLiteral("1"); }), 5},
             Caso{"other agency", com([](auto& f) { f.Agencia_Codigo = QStringLiteral("0018"); }), 0},
             Caso{"agency's state", com([](auto& f) { f.UF_Sigla = QStringLiteral("pr"); }), 5},
             Caso{"other state", com([](auto& f) { f.UF_Sigla = QStringLiteral("SC"); }), 0},
             Caso{"contract client", com([](auto& f) { f.Cliente_Id = 20; }), 4},
             Caso{"other client", com([](auto& f) { f.Cliente_Id = 999; }), 0},
             Caso{"one year", com([](auto& f) { f.Inicial = QDate(2026, 1, 1); }), 4},
         }) {
        const auto linhas = CalcularDemoVendaPasRequisitada(C(), c.filtro);
        ASSERT_FALSE(linhas.empty()) << c.nome;
        EXPECT_EQ(linhas.back().Quantidade, c.quantidade) << c.nome;
    }
}

TEST_F(DemoRequisitadaTeste, AMonthsListsSplitItsTicketsByInvoiceWithTheirColumns)
{
    const auto linha = [](TKyZReadOnlyQuery& q) {
        QStringList v;
        for (const char* campo :
             {"MesNome", "Codigo", "Modelo", "Serie", "Bilhete", "SituacaoViagem", "Itinerario", "Valor", "Cliente"})
            v << q.FieldByName(campo).AsString();
        return v.join(QLatin1Char('|'));
    };
    auto aFaturar = AbrirPassagensDemoRequisitada(C(), Periodo(), 202603, false);
    QStringList linhas;
    for (aFaturar->First(); !aFaturar->Eof(); aFaturar->Next())
        linhas << linha(*aFaturar);
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("03 MARÇO/2026|00001|BPR|1|0000000002|Em aberto|0001 MATRIZ x 0018 "
                                                  "JOINVILLE|88|CLIENTE NÃO IDENTIFICADO !!!"),
                                   QStringLiteral("03 MARÇO/2026|00001|BPR|1|0000000004|Em aberto|0001 MATRIZ x 0018 "
                                                  "JOINVILLE|76,5|TURISMO SERRA {ALTA} LTDA.")}));
    auto faturadas = AbrirPassagensDemoRequisitada(C(), Periodo(), 202603, true);
    ASSERT_EQ(faturadas->RecordCount(), 1);
    EXPECT_EQ(faturadas->FieldByName("Bilhete").AsString(), QStringLiteral("0000000003"));
    EXPECT_EQ(faturadas->FieldByName("SituacaoViagem").AsString(), QStringLiteral("Marcada"));
    EXPECT_EQ(faturadas->FieldByName("Requisicao_Id").AsInteger(), rPorAlp);
    EXPECT_EQ(faturadas->FieldByName("Valor").DisplayText(), QStringLiteral("88,00"));
    EXPECT_EQ(faturadas->FieldByName("MesNome").DisplayLabel(), QStringLiteral("Mês da venda"));
    EXPECT_EQ(faturadas->FieldByName("Itinerario").DisplayWidth(), 35);
    // The month's days only, inside the period.
    EXPECT_EQ(
        AbrirPassagensDemoRequisitada(C(), {.Inicial = QDate(2026, 3, 6), .Final = QDate(2026, 3, 6)}, 202603, false)
            ->RecordCount(),
        0);
}

namespace {

// The details dialog as the sales statements register it, keeping what it was given.
struct TDetalhesGravados : IDemoVendaPasDetalhes {
    struct Chamada {
        int registros, largura, altura;
        bool totais, agrupar;
        QString subtitulo, titulo;
    };
    std::vector<Chamada>* chamadas;
    explicit TDetalhesGravados(std::vector<Chamada>* c) : chamadas(c) {}
    void ExibirDemoVendaPasDetalhes(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar,
                                    const QString& Subtitulo, const QString& Titulo) override
    {
        chamadas->push_back({Dados.RecordCount(), Largura, Altura, Totais, Agrupar, Subtitulo, Titulo});
    }
};

} // namespace

TEST_F(DemoRequisitadaTeste, TheScreenChecksItsParametersThenShowsTheMonthsAndTheirLists)
{
    kyforms::Direito("actNaoRestringirSetor", false);
    kyforms::Direito("actDemoVendaPas_SeccVinculo", false);
    TFDemoVendaPasRequisitada* f = ExibirDemoVendaPasRequisitada();
    EXPECT_EQ(f->edtAgencia_Codigo->Text(), QStringLiteral("0001")) << "the session's agency";
    EXPECT_FALSE(f->edtAgencia_Codigo->isEnabled());
    EXPECT_FALSE(f->btnPassagensAFaturar->isEnabled()) << "until the details dialog is registered";
    EXPECT_EQ(ExibirDemoVendaPasRequisitada(), f) << "one screen, brought to the front";

    const auto avancar = [f] { return Erro([f] { f->Assistente->setActivePage(f->pagDemo); }); };
    f->edtAgencia_Codigo->setText(QString());
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Agência' não pode ficar em branco."));
    f->edtAgencia_Codigo->setText(QStringLiteral("99"));
    EXPECT_EQ(avancar(), QStringLiteral("Agência não cadastrada ou indisponível: 0099"));
    f->edtAgencia_Codigo->setText(QStringLiteral("0001"));
    f->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 12, 31)));
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2025, 1, 1)));
    EXPECT_EQ(avancar(), QStringLiteral("Período inválido."));
    f->edtCliente_Id->setText(QStringLiteral("10"));
    EXPECT_EQ(Erro([f] { f->edtCliente_Id->Validate(); }),
              QStringLiteral("Cliente não cadastrado ou indisponível: 10"));
    f->edtCliente_Id->setText(QString());
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    f->edtDataInicial->setDate(TDateTime::fromQDate(QDate(2025, 1, 1)));
    f->edtDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 12, 31)));
    ASSERT_EQ(avancar(), std::nullopt);
    TKyClientDataSet& demo = *f->cdsDemo;
    QStringList meses;
    for (demo.First(); !demo.Eof(); demo.Next())
        meses << demo.FieldByName("MesNome").AsString() + QLatin1Char('/') + demo.FieldByName("Quebra").AsString();
    EXPECT_EQ(meses, (QStringList{QStringLiteral("MARÇO/2025/0"), QStringLiteral("MARÇO/2026/0"),
                                  QStringLiteral("ABRIL/2026/0"), QStringLiteral("/1")}));

    std::vector<TDetalhesGravados::Chamada> chamadas;
    TServico<IDemoVendaPasDetalhes>::Registrar(std::make_unique<TDetalhesGravados>(&chamadas));
    EXPECT_TRUE(f->btnPassagensAFaturar->isEnabled());
    EXPECT_TRUE(f->btnPassagensFaturadas->isEnabled());
    demo.setRecNo(2);
    f->btnPassagensAFaturar->click();
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].registros, 2);
    EXPECT_EQ(std::tie(chamadas[0].largura, chamadas[0].altura), std::tuple(790, 470));
    EXPECT_FALSE(chamadas[0].totais || chamadas[0].agrupar);
    EXPECT_EQ(chamadas[0].subtitulo, QStringLiteral("Detalhes do demonstrativo das vendas de passagens requisitadas."));
    EXPECT_EQ(chamadas[0].titulo, QStringLiteral("Demonstrativo"));
    demo.setRecNo(3);
    EXPECT_EQ(Erro([f] { f->ExibirPassagens(false); }), QStringLiteral("Nenhum registro encontrado."));
    demo.Last();
    f->ExibirPassagens(true);
    EXPECT_EQ(chamadas.size(), 1u) << "nothing on the total row";
    TServico<IDemoVendaPasDetalhes>::Remover();
    EXPECT_FALSE(f->btnPassagensFaturadas->isEnabled());
}

} // namespace financeiro

namespace financeiro {

// The demo as a user of the whole company finds it: January's two tickets billed by contract
// 2026002's approved invoice, December's five of "2026001" and the RMD week's requisitioned ticket
// still to invoice. That ticket is sold four days before the server's today, as the demo lays it: in
// December's row while the demo year is current, a month of its own once the year has turned.
TEST(DemoRequisitadas, TheDemoYearShowsJanuaryInvoicedAndDecemberToInvoice)
{
    KyTestDb::instance().reset();
    KyTestDb::instance().loadDemo();
    SqlConnection& c = kyforms::DmDeTeste().Connection;
    // Other statements' demos sell requisitioned tickets of their own on days relative to today;
    // they are set aside, leaving the contracts' tickets (model REQ) and the RMD week's.
    KyExecSQL(c, QStringLiteral("UPDATE RoDaz.MVDQA50 SET TipoBilh = '01' WHERE TipoBilh = '02'"
                                " AND TRIM(Modelo) <> 'REQ' AND IFNULL(NomePass, '') <> 'PASSAGEIRO RMD'"));
    const QDate rmd = KyScalar(c, QStringLiteral("SELECT CURRENT_DATE - INTERVAL 4 DAY")).toDateTime().toQDate();
    const TFiltroDemoRequisitada periodo{.Inicial = QDate(2026, 1, 1), .Final = QDate(rmd.year(), 12, 31)};
    QStringList esperadas{QStringLiteral("JANEIRO/2026 2 289.4 289.4 0 0 0 289.4 0")};
    if (rmd.year() == 2026 && rmd.month() == 12) {
        esperadas << QStringLiteral("DEZEMBRO/2026 6 770 0 0 0 0 0 770");
    } else {
        ASSERT_GT(rmd, QDate(2026, 12, 31)) << "the RMD week lies after the demo's December";
        esperadas << QStringLiteral("DEZEMBRO/2026 5 723.5 0 0 0 0 0 723.5")
                  << NomeMesDemo(rmd.year() * 100 + rmd.month()) + QStringLiteral(" 1 46.5 0 0 0 0 0 46.5");
    }
    esperadas << QStringLiteral(" 8 1059.4 289.4 0 0 0 289.4 770");
    EXPECT_EQ(Linhas(CalcularDemoVendaPasRequisitada(c, periodo)), esperadas);
    auto faturadas = AbrirPassagensDemoRequisitada(c, periodo, 202601, true);
    ASSERT_EQ(faturadas->RecordCount(), 2);
    EXPECT_EQ(faturadas->FieldByName("Cliente").AsString(), QStringLiteral("TURISMO SERRA DO MAR LTDA."));
    kyforms::LiberarDmDeTeste();
}

} // namespace financeiro
