// The ticket search: the rule of what a search needs, its filters as one table over three tickets
// (the number across companies, keys typed short, agency, seats, line and its computed type and travel
// direction, travelling company, authority, vehicle type, time, direction, names taken literally,
// the three periods), the columns of a row, and the screen's refusals and empty result.

#include "ConsultaPassagens.h"
#include "uConsPassagem.h"
#include "uGestaoPassagens.h"

#include "consultas_apoio.h"

#include <functional>

namespace consultasTeste {
namespace {

using kyforms::Erro;
using F = TFiltroConsPassagem;

// The year is fixed at 2030 to match the ticket rows: Dia(5, 1) is 2030-05-01, the day ticket 9801
// was sold.
TDateTime Dia(int mes, int dia)
{
    return TDateTime::fromDate(2030, mes, dia);
}

// Puts three tickets on top of what the base fixture sets up, and every expected Id or column
// below is worked out from them. Changing a date, seat, name or code in those rows changes what
// several cases must find.
class ConsPassagemTeste : public ConsultasTeste {
protected:
    void SetUp() override
    {
        // The base set-up goes first: the tickets below name companies, lines, stops and an
        // operator that this method does not insert.
        ConsultasTeste::SetUp();
        // Each ticket is told apart on several counts. Sales fall on 1, 2 and 20 May, departures
        // on 10, 11 and 25 May, and 9803 travels a day after its departure date, so the two
        // periods cannot be confused. Model and series are padded with blanks on the ticket but
        // bare in DescontoItem, so the discounts of 9801 are found only if the two spellings are
        // matched. Balsa is NULL on 9801 to show that an empty charge does not blank the amount
        // paid.
        exec({
            "INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('1', 'AGÊNCIA PRÓPRIA')",
            // 9801 Ponta Grossa to Joinville (Paraná to Santa Catarina) on line 08801; 9802 of the other
            // company with the same number, its stops typed by origin and destination alone (both in
            // Paraná), cancelled; 9803 boarding at Curitiba, on no seat, on the return. Going out on the line
            // that runs north, or back on the one that runs south, is travelling north.
            "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig, CodDes, CodEmb,"
            " Desemb, Sentido, Venda, Saida, HorInic, Viagem, Poltrona, TipoBilh, Categ, Tarifa, Seguro, Pedagio,"
            " TaxaEmb, Balsa, NomePass, Operador, SitBilh, CodOAg) VALUES"
            " (9801, '08811', '       BPR', '    1', '0000000001', '0801', '08801', '0803', '0802', '0803', '0802',"
            "  '1', '2030-05-01', '2030-05-10', '07:00', '2030-05-10', '05', '01', '88', 100, 5, 2, 3, NULL,"
            "  'MARIA SOUZA', '000821', 'N', '1'),"
            " (9802, '08812', '       BPR', '    1', '0000000001', '0802', '08802', '0803', '0801', NULL, '',"
            "  '1', '2030-05-02', '2030-05-11', '09:00', '2030-05-11', '12', '01', NULL, 50, 0, 0, 0, 0,"
            "  'JOSÉ 100% SILVA', NULL, 'C', NULL),"
            " (9803, '08811', '       BPR', '    1', '0000000003', '0801', '08801', '0803', '0802', '0801', '0802',"
            "  '2', '2030-05-20', '2030-05-25', '07:00', '2030-05-26', 'SL', '04', '88', 80, 0, 0, 0, 0,"
            "  'MARIANA LIMA', '000821', 'N', '1')",
            "INSERT INTO RoDaz.Desconto (Id) VALUES (9801)",
            "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto) VALUES"
            " (9801, '08811', 'BPR', '1', '0000000001', 'Efetivo', 7), (9801, '08811', 'BPR', '1', '0000000001',"
            " 'Recurso', 3)",
        });
    }

    // Runs the real query and joins the Id of each row with a bar, in the order the query gives
    // them. The order is therefore part of what a test compares: the northbound case expects 9803
    // before 9802, which is not Id order.
    static QString Ids(const F& f) { return Coluna(*AbrirConsPassagem(DM->ConnectionLeitura, f), "Id"); }
};

// Checks the rule alone, without opening a query: VerificarFiltroConsPassagem takes a filter and
// answers with what is missing. A ticket number or one complete period is enough, while half a
// period counts as nothing.
TEST_F(ConsPassagemTeste, OQueUmaBuscaPrecisa)
{
    const struct {
        const char* caso;
        std::function<void(F&)> filtro;
        TFaltaConsPassagem falta;
    } casos[] = {
        {"só o número", [](F& f) { f.Bilhete = QStringLiteral("1"); }, TFaltaConsPassagem::Nenhuma},
        {"período de venda completo",
         [](F& f) {
             // With both ends given, the sale period is enough without a ticket number; the next
             // case drops the final date and becomes insufficient.
             f.DataVendaInicial = Dia(5, 1);
             f.DataVendaFinal = Dia(5, 31);
         },
         TFaltaConsPassagem::Nenhuma},
        {"só a venda inicial", [](F& f) { f.DataVendaInicial = Dia(5, 1); }, TFaltaConsPassagem::Insuficiente},
        {"nada", [](F&) {}, TFaltaConsPassagem::Insuficiente},
        {"saída invertida aceita",
         [](F& f) {
             // An inverted departure period still counts as a complete one and is let through,
             // unlike the sale and travel periods below. The matching case in FiltrosComoTabela
             // shows that such a search simply finds no row.
             f.DataSaidaInicial = Dia(5, 31);
             f.DataSaidaFinal = Dia(5, 1);
         },
         TFaltaConsPassagem::Nenhuma},
        {"venda invertida",
         [](F& f) {
             // No number is given here, yet the answer names the inverted period and not an
             // insufficient search.
             f.DataVendaInicial = Dia(5, 31);
             f.DataVendaFinal = Dia(5, 1);
         },
         TFaltaConsPassagem::PeriodoVendaInvalido},
        {"viagem invertida",
         [](F& f) {
             // The number already makes the search sufficient, so the inverted travel period is
             // the only thing left to refuse.
             f.Bilhete = QStringLiteral("1");
             f.DataViagemInicial = Dia(5, 31);
             f.DataViagemFinal = Dia(5, 1);
         },
         TFaltaConsPassagem::PeriodoViagemInvalido},
        {"nome contendo sozinho",
         [](F& f) {
             // Again the number satisfies the minimum. The text contained in the name is refused
             // because the beginning of the name is not given with it.
             f.Bilhete = QStringLiteral("1");
             f.Passageiro_NomeContendo = QStringLiteral("SILVA");
         },
         TFaltaConsPassagem::NomeContendoSemInicio},
    };
    for (const auto& c : casos) {
        // A fresh filter for each case, so that no field set by one case reaches the next.
        F f;
        c.filtro(f);
        // The case name is printed with a failure, and EXPECT lets the remaining cases run.
        EXPECT_EQ(VerificarFiltroConsPassagem(f), c.falta) << c.caso;
    }
}

// Runs each filter against the database. Most cases start from the May sale period, which takes
// all three tickets, so a ticket absent from the result was left out by the filter under test.
TEST_F(ConsPassagemTeste, FiltrosComoTabela)
{
    // Gives the period that makes a search acceptable and excludes none of the three tickets. The
    // one-line cases call it before a comma and then set their own field.
    const auto maio = [](F& f) {
        f.DataVendaInicial = Dia(5, 1);
        f.DataVendaFinal = Dia(5, 31);
    };
    // Seats compare as numbers: up to 10 takes seat 05, from 10 takes seat 12, and SL falls out of
    // both. A line is interstate when boarding and landing lie in different states; 9802 has
    // neither, so its origin and destination decide. Ticket 9801 goes out on 08801, which runs
    // south, 9803 comes back on it and 9802 goes out on 08802, so the last two travel north. The
    // direction is accepted in capitals as well as in mixed case.
    const struct {
        const char* caso;
        std::function<void(F&)> filtro;
        const char* ids;
    } casos[] = {
        {"número em todas as empresas", [](F& f) { f.Bilhete = QStringLiteral("1"); }, "9801|9802"},
        {"chaves digitadas curtas",
         [](F& f) {
             // What the user types is shorter than what is stored: 8811 must reach 08811, BPR and
             // 1 must reach the blank-padded model and series, and 3 must reach 0000000003.
             f.Empresa_Codigo = QStringLiteral("8811");
             f.Modelo_Codigo = QStringLiteral("BPR");
             f.Serie_Codigo = QStringLiteral("1");
             f.Bilhete = QStringLiteral("3");
         },
         "9803"},
        {"agência", [&](F& f) { maio(f), f.Agencia_Codigo = QStringLiteral("0802"); }, "9802"},
        {"poltronas até 10 (sem a SL)", [&](F& f) { maio(f), f.PoltronaFinal = 10; }, "9801"},
        {"poltronas desde 10", [&](F& f) { maio(f), f.PoltronaInicial = 10; }, "9802"},
        {"linha", [&](F& f) { maio(f), f.Linha_Codigo = QStringLiteral("08801"); }, "9801|9803"},
        {"estadual pela origem e destino", [&](F& f) { maio(f), f.Linha_Tipo = QStringLiteral("Estadual"); }, "9802"},
        {"federal pelo embarque", [&](F& f) { maio(f), f.Linha_Tipo = QStringLiteral("Federal"); }, "9801|9803"},
        {"empresa que viajou", [&](F& f) { maio(f), f.EmpresaViajou_Codigo = QStringLiteral("8812"); }, "9802"},
        {"poder concedente", [&](F& f) { maio(f), f.PoderConcedente_Id = 9801; }, "9801|9803"},
        {"tipo de veículo", [&](F& f) { maio(f), f.TipoVeiculo_Id = 9801; }, "9801|9803"},
        {"hora de saída", [&](F& f) { maio(f), f.HoraSaida = TDateTime::fromTime(9, 0); }, "9802"},
        {"sentido ida", [&](F& f) { maio(f), f.Sentido = QStringLiteral("IDA"); }, "9801|9802"},
        {"sentido volta", [&](F& f) { maio(f), f.Sentido = QStringLiteral("Volta"); }, "9803"},
        {"viagem ao norte", [&](F& f) { maio(f), f.Viagem_Sentido = QStringLiteral("Norte"); }, "9803|9802"},
        {"viagem ao sul", [&](F& f) { maio(f), f.Viagem_Sentido = QStringLiteral("Sul"); }, "9801"},
        {"nome começado", [&](F& f) { maio(f), f.Passageiro_NomeComecado = QStringLiteral("MARIA"); }, "9801|9803"},
        {"nome começado e contendo",
         [&](F& f) {
             // MARIA begins both MARIA SOUZA and MARIANA LIMA; the second text must narrow the
             // first, not widen it, which leaves 9803.
             maio(f);
             f.Passageiro_NomeComecado = QStringLiteral("MARIA");
             f.Passageiro_NomeContendo = QStringLiteral("LIMA");
         },
         "9803"},
        {"porcento ao pé da letra",
         [&](F& f) {
             // The percent sign must match itself in JOSÉ 100% SILVA. The case after this one
             // types it alone as the beginning of a name and expects no ticket, where a wildcard
             // would have returned all three.
             maio(f);
             f.Passageiro_NomeComecado = QStringLiteral("JOS");
             f.Passageiro_NomeContendo = QStringLiteral("100%");
         },
         "9802"},
        {"curinga não vale", [&](F& f) { maio(f), f.Passageiro_NomeComecado = QStringLiteral("%"); }, ""},
        {"um dia de venda",
         [](F& f) {
             // The same day at both ends is a valid period and includes that day: 9801 was sold on
             // 1 May, 9802 on the 2nd.
             f.DataVendaInicial = Dia(5, 1);
             f.DataVendaFinal = Dia(5, 1);
         },
         "9801"},
        {"saída invertida nada encontra",
         [](F& f) {
             // The rule accepts this filter, so the query runs and no departure can be both after
             // 31 May and before 1 May.
             f.DataSaidaInicial = Dia(5, 31);
             f.DataSaidaFinal = Dia(5, 1);
         },
         ""},
        {"período da viagem",
         [](F& f) {
             // Ticket 9803 departs on the 25th and travels on the 26th. A filter that looked at
             // the departure date would find nothing here.
             f.DataViagemInicial = Dia(5, 26);
             f.DataViagemFinal = Dia(5, 31);
         },
         "9803"},
    };
    for (const auto& c : casos) {
        F f;
        c.filtro(f);
        EXPECT_EQ(Ids(f), QString::fromUtf8(c.ids)) << c.caso;
    }
}

// Number 1 exists in both companies, so one search shows a fully filled ticket beside one with
// most optional fields empty.
TEST_F(ConsPassagemTeste, ColunasDeUmaPassagem)
{
    F f;
    f.Bilhete = QStringLiteral("1");
    auto q = AbrirConsPassagem(DM->ConnectionLeitura, f);
    // For 9801 the paid amount is 100 + 5 + 2 + 3, with the NULL ferry charge as zero, less
    // discounts of 7 + 3, which gives 100,00. For 9802 the NULL boarding stop and the empty
    // landing stop fall back to origin and destination, and the missing operator and issuing
    // agency come out as empty text.
    EXPECT_EQ(Linhas(*q, {"Empresa_Codigo", "Modelo_Codigo", "Agencia", "Embarque", "Desembarque", "Linha_Tipo",
                          "Viagem_Sentido", "TipoBilhete", "Situacao", "TipoRMD", "AgenteEmitente", "Tarifa",
                          "Descontos", "ValorPago"}),
              QStringList({"08811|BPR|0801 - CURITIBA|0803 - PONTA GROSSA|0802 - JOINVILLE|Federal|Sul|01 - NORMAL|"
                           "Normal|AGÊNCIA PRÓPRIA|000821 - JOÃO BILHETEIRO|100,00|10,00|100,00",
                           "08812|BPR|0802 - JOINVILLE|0803 - PONTA GROSSA|0801 - CURITIBA|Estadual|Norte|01 - NORMAL|"
                           "Cancelada|||50,00|0,00|50,00"}));
    // The key stays in the dataset, where Ids reads it, but is not shown to the user.
    EXPECT_FALSE(q->FieldByName("Id").Visible());
    EXPECT_EQ(q->FieldByName("ValorPago").DisplayLabel(), QStringLiteral("Valor pago"));
}

// Walks the screen as a user does: refused, corrected, searched, then searched again in vain. Erro
// gives the text of the error raised by the call, or nullopt when it went through.
TEST_F(ConsPassagemTeste, TelaRecusaParametrosEMantemOResultadoAnterior)
{
    RegistrarGestaoPassagens();
    auto* f = ExibirConsPassagem();
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Parâmetros insuficientes para esta operação."));
    // Only the agency is filled in, so the search would be insufficient too; the message shows
    // that the code is checked first.
    f->edtAgencia_Codigo->setText(QStringLiteral("0803"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("Agência não cadastrada ou indisponível: 0803"))
        << "a stop that is no agency";
    // The refused agency is cleared, or it would stop the search by number as well.
    f->edtAgencia_Codigo->setText(QString());
    f->edtBilhete->setText(QStringLiteral("1"));
    // Moving to the next page is what validates, searches and opens the result.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(f->QPassagem()->RecordCount(), 2);
    // Validation writes the number back into the edit at its full ten digits.
    EXPECT_EQ(f->edtBilhete->Text(), QStringLiteral("0000000001"));

    f->Assistente->setActivePage(f->pagMestre);
    f->edtBilhete->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The two rows are those of the earlier search: a search that finds nothing must not replace
    // the result already on screen.
    EXPECT_EQ(f->QPassagem()->RecordCount(), 2);
    // A line fixes the company that travels and the granting authority.
    f->edtEmpresaViajou_Codigo->setText(QStringLiteral("08812"));
    f->edtLinha_Codigo->setText(QStringLiteral("8801"));
    f->edtLinha_Codigo->Validate();
    EXPECT_EQ(f->edtLinha_Descricao->Text(), QStringLiteral("PONTA GROSSA x JOINVILLE"));
    EXPECT_EQ(f->edtEmpresaViajou_Codigo->Text(), QString());
    EXPECT_TRUE(f->edtEmpresaViajou_Codigo->ReadOnly());
    kyforms::LiberarForms();
}

// Codes typed in full-width digits, digits of another script, short or with blanks are the codes
// they mean: each code edit shows and searches the stored code, never the typed text the column's
// collation happened to take as equal.
TEST_F(ConsPassagemTeste, CodigosDigitadosComoCodigos)
{
    RegistrarGestaoPassagens();
    auto* f = ExibirConsPassagem();
    f->edtBilhete->setText(QStringLiteral("1"));
    // Four ways of typing agency 0801: full-width digits, a trailing blank, full-width without the
    // leading zero, and Arabic-Indic digits.
    for (const char* agencia : {"０８０１", "0801 ", "８０１", "٠٨٠١"}) {
        SCOPED_TRACE(agencia);
        f->edtAgencia_Codigo->setText(QString::fromUtf8(agencia));
        // Line and company are typed again on every pass, because the validation of the previous
        // pass left the stored codes in the edits.
        f->edtLinha_Codigo->setText(QStringLiteral("０８８０１"));
        // Full-width digits without the leading zero, followed by the ideographic space U+3000,
        // must still come out as 08811.
        f->edtEmpresa_Codigo->setText(QStringLiteral("８８１１\u3000"));
        EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), std::nullopt);
        EXPECT_EQ(f->edtAgencia_Codigo->Text() + u'|' + f->edtAgencia_Nome->Text(), QStringLiteral("0801|CURITIBA"));
        EXPECT_EQ(f->edtLinha_Codigo->Text(), QStringLiteral("08801"));
        EXPECT_EQ(f->edtEmpresa_Codigo->Text(), QStringLiteral("08811"));
        // The filter is read after validation, so it carries the stored codes that the edits now
        // show.
        const F filtro = f->Filtro();
        EXPECT_EQ(filtro.Agencia_Codigo + u'|' + filtro.Linha_Codigo + u'|' + filtro.Empresa_Codigo,
                  QStringLiteral("0801|08801|08811"));
        // Number 1 belongs to two tickets; the agency, line and company together leave only 9801.
        EXPECT_EQ(Ids(filtro), QStringLiteral("9801"));
    }
    kyforms::LiberarForms();
}

} // namespace
} // namespace consultasTeste
