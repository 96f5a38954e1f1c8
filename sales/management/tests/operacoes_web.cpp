// The web-sold tickets statement on fixture tickets: the period checks, the index each period
// chooses, every filter as a table, the web agency left out even when listed, the boarding stop
// taken from the origin when the ticket names none, a ticket of an unknown category left out, and
// the amounts (the surcharge outside the total paid).

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyGridGrupos.h"
#include "KyTestDb.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "RelPassagemWEB.h"
#include "uAbridores.h"
#include "uOperacoesPassagens.h"
#include "uRelPassagemWEB.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace operacoesWeb {
namespace {

using kyforms::Erro;

// Sale days and trip days of the fixture tickets are days of the same November, so Dia(3) is the
// sale day of ticket 01 and Dia(5) its trip day.
TDateTime Dia(int d)
{
    return TDateTime::fromQDate(QDate(2026, 11, d));
}

// Agencies 0001 (Curitiba, PR), 0002 (Joinville, SC), 0003 (Ponta Grossa, PR) and the web agency
// 9993 (Curitiba); line 00100 (northbound, authority 5) and 00200 (southbound, authority 6).
class PassagensWeb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarOperacoesPassagens(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    // Rebuilds the whole fixture for each test, so a row added by one test, such as the setting in
    // Tela, does not reach another.
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'PR', 'Paraná', 1),"
                           " (2, 'SC', 'Santa Catarina', 1)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Curitiba', 1), (2, 'Joinville', 2),"
                           " (3, 'Ponta Grossa', 1)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) VALUES"
                           " (1, '0001', 'CURITIBA', 1, 'Agência'), (2, '0002', 'JOINVILLE', 2, 'Agência'),"
                           " (3, '0003', 'PONTA GROSSA', 3, 'Agência'), (9, '9993', 'INTERNET', 1, 'Agência')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT'), (6, 'DER-PR')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id, Sentido) VALUES (1, '00100', 1, 2, 5, 'Norte'),"
                           " (2, '00200', 1, 3, 6, 'Sul')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (1, 'CV', 'CONV'),"
                           " (3, 'LE', 'LEITO')"),
        });
        // Bilhete, line, direction, issuing agency, boarding, origin, alighting, category, sale day,
        // trip day, time, type.
        struct B {
            // Boarding and origin are kept apart because an empty boarding stop is stored as NULL
            // through NULLIF. The alighting stop fills both Desemb and CodDes.
            const char *b, *linha, *sentido, *agencia, *emb, *orig, *desemb, *categ;
            int venda, viagem;
            const char *hora, *tipo;
        };
        // 01, 02 and 03 are the tickets the statement should show. 04, 05 and 06 are copies of 01
        // that differ only in the agency (the web one), the type ("01" instead of "15") and the
        // category. 07 is sold on the 20th, after the usual period. The arg calls must keep their
        // order, since each fills the lowest markers left, up to %12.
        for (const B& p : {B{"01", "00100", "1", "0001", "0001", "0001", "0002", "CV", 3, 5, "07:00", "15"},
                           B{"02", "00100", "2", "0002", "0002", "0002", "0001", "LE", 4, 6, "09:00", "15"},
                           B{"03", "00200", "1", "0003", "", "0003", "0001", "CV", 5, 9, "07:00", "15"},
                           B{"04", "00100", "1", "9993", "0001", "0001", "0002", "CV", 3, 5, "07:00", "15"},
                           B{"05", "00100", "1", "0001", "0001", "0001", "0002", "CV", 3, 5, "07:00", "01"},
                           B{"06", "00100", "1", "0001", "0001", "0001", "0002", "XX", 3, 5, "07:00", "15"},
                           B{"07", "00100", "1", "0001", "0001", "0001", "0003", "CV", 20, 21, "07:00", "15"}})
            KyTestDb::instance().exec(
                {QStringLiteral(
                     "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, CodAgExt, CodEmb,"
                     " CodOrig, Desemb, CodDes, Categ, Venda, Viagem, Saida, HorInic, HorPart, TipoBilh, SitBilh, "
                     "Tarifa,"
                     " Seguro, TaxaEmb, Pedagio, NomePass) VALUES ('00001', '       BPE', '    1', '00000000%1', '%2', "
                     "'%3',"
                     " '%4', NULLIF('%5', ''), '%6', '%7', '%7', '%8', '2026-11-%9', '2026-11-%10', '2026-11-%10',"
                     " '%11', '%11', '%12', 'N', 100.00, 2.50, 5.00, 1.25, 'ana souza')")
                     .arg(QLatin1String(p.b), QLatin1String(p.linha), QLatin1String(p.sentido),
                          QLatin1String(p.agencia), QLatin1String(p.emb), QLatin1String(p.orig),
                          QLatin1String(p.desemb), QLatin1String(p.categ))
                     .arg(p.venda, 2, 10, QLatin1Char('0'))
                     .arg(p.viagem, 2, 10, QLatin1Char('0'))
                     .arg(QLatin1String(p.hora), QLatin1String(p.tipo))});
        // Runs after the tickets because two of the inserts look up the Id by ticket number. All
        // the extras belong to ticket 01. The discount names the ticket by trimmed model and
        // series, while the ticket itself stores them padded with spaces on the left.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, TaxaServicoValor, IntermediacaoValor)"
                           " SELECT Id, 3.00, 4.00 FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000001'"),
            QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                           " ValorDesconto) VALUES (1, '00001', 'BPE', '1', '0000000001', 'Efetivo', 10.00)"),
            QStringLiteral("INSERT INTO VendaPagamentoAcrescimo (Passagem_Id, Valor) SELECT Id, 7.77"
                           " FROM RoDaz.MVDQA50 WHERE Bilhete = '0000000001'"),
        });
    }
    // Only the sale period is set, from the 1st to the 10th; it leaves out ticket 07. The trip
    // period stays empty until a test fills it.
    static TParametrosRelPassagem Novembro()
    {
        TParametrosRelPassagem p;
        p.DataVendaInicial = Dia(1);
        p.DataVendaFinal = Dia(10);
        return p;
    }
    // Gives the last two digits of each ticket found, joined with "|", or the text of the error.
    // An empty result is raised as an error, so a table can expect either form in the same column.
    static QString Bilhetes(const TParametrosRelPassagem& p)
    {
        TKyClientDataSet l;
        const auto erro = Erro([&] { CarregarPassagensWEB(kyforms::DmDeTeste().Connection, p, "9993", l); });
        if (erro)
            return *erro;
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName("Bilhete").AsString().right(2);
        return r.join(u'|');
    }
};

TEST_F(PassagensWeb, PeriodosEIndice)
{
    TParametrosRelPassagem p;
    EXPECT_EQ(VerificarPeriodosRel(p), TPeriodosRel::Insuficientes);
    // Half a period counts as none: it is still insufficient, and no index is chosen for it.
    p.DataVendaInicial = Dia(3);
    EXPECT_EQ(VerificarPeriodosRel(p), TPeriodosRel::Insuficientes);
    EXPECT_EQ(IndiceConsulta(p), TIndiceRel::Nenhum);
    p.DataViagemInicial = Dia(5);
    p.DataViagemFinal = Dia(9);
    // The complete trip period is enough, although the sale period still has only its start.
    EXPECT_EQ(VerificarPeriodosRel(p), TPeriodosRel::Validos);
    EXPECT_EQ(IndiceConsulta(p), TIndiceRel::Viagem);
    EXPECT_TRUE(SqlPassagensWEB(p, "9993").Sql.contains(QStringLiteral("FORCE INDEX (Viagem)")));
    // The trips are on the 5th, the 6th and the 9th, so both ends of the period are included.
    EXPECT_EQ(Bilhetes(p), QStringLiteral("01|02|03"));
    p.DataVendaFinal = Dia(2);
    // The sale period now runs from the 3rd to the 2nd. Being reversed, it is refused even though
    // the trip period is good.
    EXPECT_EQ(VerificarPeriodosRel(p), TPeriodosRel::VendaInvalida);
    p.DataVendaFinal = Dia(4);
    // Both periods are complete here, and the sale index is the one chosen.
    EXPECT_EQ(IndiceConsulta(p), TIndiceRel::Venda);
    p.DataViagemFinal = Dia(4);
    // The sale period is valid again and the trip runs from the 5th to the 4th, so the refusal
    // names the trip.
    EXPECT_EQ(VerificarPeriodosRel(p), TPeriodosRel::ViagemInvalida);
}

TEST_F(PassagensWeb, Filtros)
{
    // Each case changes one fresh set of parameters; "bilhetes" holds the tickets expected or the
    // message of an empty result.
    struct Caso {
        const char* caso;
        std::function<void(TParametrosRelPassagem&)> filtro;
        const char* bilhetes;
    };
    // The first case sets no filter and gives the base the others narrow. The direction of travel
    // combines the line with the ticket: 02 is a return ticket on the northbound line, so it runs
    // south, together with the outbound 03 of the southbound line.
    const std::vector<Caso> casos = {
        {"nenhum", [](TParametrosRelPassagem&) {}, "01|02|03"},
        {"linha", [](TParametrosRelPassagem& p) { p.Linha_Codigo = "00200"; }, "03"},
        {"estadual", [](TParametrosRelPassagem& p) { p.Linha_Tipo = "Estadual"; }, "03"},
        {"federal", [](TParametrosRelPassagem& p) { p.Linha_Tipo = "Federal"; }, "01|02"},
        {"empresa", [](TParametrosRelPassagem& p) { p.Empresa_Codigo = "00002"; },
         "Nenhum registro disponível para esta operação."},
        {"hora", [](TParametrosRelPassagem& p) { p.HoraSaida = TDateTime::fromTime(9, 0); }, "02"},
        {"volta", [](TParametrosRelPassagem& p) { p.Horario_Sentido = "Volta"; }, "02"},
        // 00100 northbound going out, 00200 southbound: its outbound ticket runs south.
        {"norte", [](TParametrosRelPassagem& p) { p.Viagem_Sentido = "Norte"; }, "01"},
        {"sul", [](TParametrosRelPassagem& p) { p.Viagem_Sentido = "Sul"; }, "02|03"},
        {"poder", [](TParametrosRelPassagem& p) { p.PoderConcedente_Id = 6; }, "03"},
        {"tipo de veículo", [](TParametrosRelPassagem& p) { p.TipoVeiculo_Id = 3; }, "02"},
        {"venda até o dia 3", [](TParametrosRelPassagem& p) { p.DataVendaFinal = Dia(3); }, "01"},
        {"viagem a partir do dia 6", [](TParametrosRelPassagem& p) { p.DataViagemInicial = Dia(6); }, "02|03"},
        // The web agency stays out even when listed.
        {"emitentes",
         [](TParametrosRelPassagem& p) {
             // These are Ids, not codes: 9 is the web agency 9993. Its ticket 04 stays out, while
             // 01 and 03 from the other two agencies are found.
             p.Agencias = {1, 3, 9};
         },
         "01|03"},
        // 03 names no boarding stop: it boards at its origin, 0003.
        {"embarque",
         [](TParametrosRelPassagem& p) {
             // Id 3 is stop 0003. Ticket 03 has NULL in CodEmb, so this match rests on CodOrig.
             p.Agencias = {3};
             p.FiltrarEmbarque = true;
         },
         "03"},
        {"uf de embarque", [](TParametrosRelPassagem& p) { p.UFEmbarque = {2}; }, "02"},
        {"uf de desembarque", [](TParametrosRelPassagem& p) { p.UFDesembarque = {1}; }, "02|03"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Made anew for each case, so filters do not pile up. The state filters use Ids as well: 2
        // is SC, where only ticket 02 boards, and 1 is PR, where 02 and 03 alight.
        TParametrosRelPassagem p = Novembro();
        c.filtro(p);
        EXPECT_EQ(Bilhetes(p), QString::fromUtf8(c.bilhetes));
    }
    // A typed text reaches the statement bound.
    TParametrosRelPassagem p = Novembro();
    // The quotes stay part of the code searched for. No line has that code, so the result is the
    // empty message, not a list of tickets or a syntax error.
    p.Linha_Codigo = "x' OR '1'='1";
    EXPECT_EQ(Bilhetes(p), QStringLiteral("Nenhum registro disponível para esta operação."));
}

TEST_F(PassagensWeb, ValoresDaPassagem)
{
    TKyClientDataSet l;
    TParametrosRelPassagem p = Novembro();
    // Line and direction together leave only ticket 01, the one with fees, discount and surcharge;
    // 02 is on the same line but is a return.
    p.Linha_Codigo = "00100";
    p.Horario_Sentido = "Ida";
    CarregarPassagensWEB(kyforms::DmDeTeste().Connection, p, "9993", l);
    ASSERT_EQ(l.RecordCount(), 1);
    const auto t = [&l](const char* c) { return l.FieldByName(c).AsString(); };
    // Model and series are stored with spaces on the left and come back trimmed.
    EXPECT_EQ(t("Modelo"), QStringLiteral("BPE"));
    EXPECT_EQ(t("Serie"), QStringLiteral("1"));
    EXPECT_EQ(t("AgenciaEmitente"), QStringLiteral("0001 - CURITIBA"));
    EXPECT_EQ(t("Itinerario"), QStringLiteral("CURITIBA x JOINVILLE"));
    EXPECT_EQ(t("Horario_Sentido"), QStringLiteral("Ida"));
    EXPECT_EQ(t("DataVenda"), QStringLiteral("03/11/2026"));
    // Stored as 'ana souza' and shown in capitals.
    EXPECT_EQ(t("PassageiroNome"), QStringLiteral("ANA SOUZA"));
    // 100 + 2.50 + 1.25 + 5 + 3 + 4 - 10; the surcharge apart.
    EXPECT_EQ(l.FieldByName("TotalPago").AsCurrency(), Currency::fromRaw(1057500));
    // The discount is shown as a positive 10.00, although the total subtracts it.
    EXPECT_EQ(l.FieldByName("Descontos").AsCurrency(), Currency::fromRaw(100000));
    EXPECT_EQ(l.FieldByName("AcrescimoPago").AsCurrency(), Currency::fromRaw(77700));
    EXPECT_EQ(l.FieldByName("AcrescimoPago").DisplayLabel(), QStringLiteral("Acréscimo pago"));
}

// The screen: both periods incomplete or one reversed refused on leaving the main page, the web
// agency read from its setting, the three pages passed on to the tickets with their footer.
TEST_F(PassagensWeb, Tela)
{
    // Inserted before the screen opens, since the agency comes from this setting here, while the
    // other tests pass "9993" themselves.
    KyTestDb::instance().exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AgenciaVendaInternet',"
                                              " '9993')")});
    Abridor(QStringLiteral("ExibirRelPassagemWEB"))();
    auto* f = FindForm<TFRelPassagemWEB>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de passagens de internet"));
    // The screen proposes yesterday as the first sale day.
    EXPECT_EQ(f->Principal->edtDataVendaInicial->AsDate(), TDateTime::today().addDays(-1));
    // With the start cleared, no period is complete and the wizard refuses to move on.
    f->Principal->edtDataVendaInicial->setText(QString());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parâmetros insuficientes para esta operação."));
    f->Principal->edtDataVendaInicial->setAsDate(Dia(10));
    f->Principal->edtDataVendaFinal->setAsDate(Dia(1));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Período inválido."));
    // Both refusals leave the wizard on its first page, where the dates can be corrected.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    f->Principal->edtDataVendaInicial->setAsDate(Dia(1));
    f->Principal->edtDataVendaFinal->setAsDate(Dia(10));
    // The typed code is filled up to five digits before the search, as the message with 00999
    // shows.
    f->Principal->edtLinha_Codigo->setText(QStringLiteral("999"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    // Cleared again, or the same refusal would stop the walk through the pages below.
    f->Principal->edtLinha_Codigo->setText(QString());
    // The pages must come up in this order. ASSERT stops at the first wrong one, because each
    // later step starts from the page before it.
    for (WizardPage* p : {f->pagAgenciaEmitente, f->pagUF, f->pagPassagem}) {
        ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
        ASSERT_EQ(f->Assistente->activePage(), p);
    }
    // Tickets 01, 02 and 03, the same set the base case of Filtros finds.
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 3);
    EXPECT_EQ(f->grdPassagem->FindColumn(QStringLiteral("AcrescimoPago"))->TitleCaption(),
              QStringLiteral("Acréscimo pago"));

    // Grouped, every group row sums what its tickets paid.
    f->grdPassagemGrupos->AgruparPor(QStringLiteral("Bilhete"));
    QTreeWidget* arvore = f->grdPassagemGrupos->Arvore();
    // Ticket numbers do not repeat in the result, so grouping by them gives one group for each
    // ticket.
    ASSERT_EQ(arvore->topLevelItemCount(), 3);
    for (int g = 0; g < arvore->topLevelItemCount(); ++g) {
        QStringList somas;
        // Column 0 is skipped, so only the texts of the other columns are counted as sums.
        for (int i = 1; i < arvore->columnCount(); ++i) {
            if (!arvore->topLevelItem(g)->text(i).isEmpty())
                somas << arvore->topLevelItem(g)->text(i);
        }
        // Exactly one sum is expected in each group row, so amounts such as the surcharge and the
        // discounts must show none.
        ASSERT_EQ(somas.size(), 1);
        EXPECT_TRUE(somas.front().startsWith(QStringLiteral("Total pago: "))) << somas.front().toStdString();
    }
}

} // namespace
} // namespace operacoesWeb
