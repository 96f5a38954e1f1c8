// Toll plazas and the two toll queries offscreen on the real tables and the database's own
// Func_ConsPedagio: a plaza's values by date (a future one ignored), the computed toll per vehicle
// type and without one, the sections' either-end match, the filter's faults keeping the user on
// the filter page, the plazas along a line each way with their total (a plaza at the section where
// two stretches meet listed once), and the three openers of the menu.

#include "KyComCtrls.h"
#include "KyDBClient.h"
#include "KyDBGridFooter.h"
#include "KyStdCtrls.h"
#include "Pedagios.h"
#include "uAbridores.h"
#include "uCadPracaPedagio.h"
#include "uConsPedagio.h"
#include "uConsPedagioPorPraca.h"

#include "tabelas_apoio.h"

#include <QDate>

namespace tabelasPedagio {

using namespace tabelas;

// Line 09751 runs route 9751 from 9751 (km 0) by 9752 (km 50) to 9753 (km 100), then route 9752
// from 9753 to 9754 (km 140 of the line). Plaza A stands at 9752, the junction plaza at 9753; a
// third plaza at 9752 has only a value to come. Its prefixes run two vehicle types.
class Pedagio : public Tabelas {
protected:
    // Plaza values are dated relative to CURRENT_DATE, so which of them is in force does not
    // depend on the day the test runs. Plaza A costs 5/6 from 30 days ago and 7/8 from yesterday,
    // with 100/100 due tomorrow; the junction plaza costs 3/4 throughout.
    void SetUp() override
    {
        Tabelas::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9751, 'Juridica', 'VIACAO PEDAGIO LTDA', 'VIACAO PEDAGIO', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9751, '09751')"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (9751, 'FEDERAL PEDAGIO'),"
                           " (9752, 'SEM VIGENCIA PEDAGIO')"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                           " (9751, 9751, '2020-01-01')"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                           " (9751, 'P1', 'PEDAGIO EXECUTIVO', 'PEXEC'), (9752, 'P2', 'PEDAGIO LEITO', 'PLEITO')"),
            QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                           " (9751, 9751, 9751), (9752, 9751, 9752)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome) VALUES (9751, '9751', 'ZP UM'),"
                           " (9752, '9752', 'ZP DOIS'), (9753, '9753', 'ZP TRES'), (9754, '9754', 'ZP QUATRO')"),
            QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (9751, 'ZP ROTA A', 'Rodoviário'),"
                           " (9752, 'ZP ROTA B', 'Rodoviário')"),
            QStringLiteral(
                "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) VALUES"
                " (9751, 9751, 9751, 0, 0), (9752, 9751, 9752, 50, 40), (9753, 9751, 9753, 100, 80),"
                " (9754, 9752, 9753, 0, 0), (9755, 9752, 9754, 40, 30)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id) VALUES (9751, '09751', 9751, 9751, 9754, 9751),"
                           " (9752, '09752', 9751, 9751, 9754, 9752)"),
            QStringLiteral(
                "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                " ComplementoRotaFinal_Id) VALUES (9751, 9751, 9751, 9751, 9753), (9752, 9751, 9752, 9754, 9755)"),
            QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                           " (9751, 9751, 'P-1'), (9751, 9752, 'P-2'), (9752, 9751, 'P-3')"),
            QStringLiteral(
                "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
                " VALUES (9751, 9751, 9753, 1), (9751, 9751, 9754, 2), (9751, 9753, 9754, 3),"
                " (9751, 9753, 9751, 4), (9752, 9751, 9754, 1)"),
            QStringLiteral("INSERT INTO PracaPedagio (Id, Descricao, Ativo) VALUES (9751, 'PRACA A', 1),"
                           " (9752, 'PRACA JUNCAO', 1), (9753, 'PRACA FUTURA', 0)"),
            QStringLiteral("INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia) VALUES"
                           " (9751, 5, 6, DATE_ADD(CURRENT_DATE, INTERVAL -30 DAY)),"
                           " (9751, 7, 8, DATE_ADD(CURRENT_DATE, INTERVAL -1 DAY)),"
                           " (9751, 100, 100, DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY)),"
                           " (9752, 3, 4, DATE_ADD(CURRENT_DATE, INTERVAL -30 DAY)),"
                           " (9753, 50, 50, DATE_ADD(CURRENT_DATE, INTERVAL 10 DAY))"),
            QStringLiteral("INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (9751, 9751, 9752),"
                           " (9752, 9751, 9753)"),
            QStringLiteral("INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES"
                           " (9751, 9751), (9751, 9753), (9752, 9752)"),
            QStringLiteral("CALL Proc_AtualizarLinhaKmTempo(NULL, 9751)"),
        });
    }

    // The result rows as "line type origin-destination ida/volta", "-" for an empty toll.
    static QString Linhas(DataSet& ds)
    {
        // Walks the dataset from first row to last and keeps the order, so a comparison covers the
        // sorting too. The cursor is left at the end, which matters to a caller that reads a field
        // afterwards.
        QStringList r;
        // An empty toll must not look like a free one: "3/0" means the way back costs nothing,
        // "-/-" means neither direction applies.
        auto valor = [&](const char* c) {
            const Field& f = ds.FieldByName(QLatin1String(c));
            return f.IsNull() ? QStringLiteral("-") : f.AsCurrency().toString();
        };
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("Linha_Codigo")).AsString() + QLatin1Char(' ')
                     + ds.FieldByName(QStringLiteral("TipoVeiculo_Descricao")).AsString() + QLatin1Char(' ')
                     + ds.FieldByName(QStringLiteral("SeccInicial_Codigo")).AsString() + QLatin1Char('-')
                     + ds.FieldByName(QStringLiteral("SeccFinal_Codigo")).AsString() + QLatin1Char(' ')
                     + valor("pedagioIda") + QLatin1Char('/') + valor("pedagioVolta");
        return r.join(QLatin1Char('|'));
    }

    static QString Pracas(TFConsPedagioPorPraca* form)
    {
        // The rows are joined in dataset order because the order of the plazas along the line is
        // part of what the test checks.
        QStringList r;
        DataSet& ds = *form->cdsDados;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("Seccionamento")).AsString() + QLatin1Char(' ')
                     + ds.FieldByName(QStringLiteral("PracaPedagio")).AsString() + QLatin1Char(' ')
                     + ds.FieldByName(QStringLiteral("Valor")).AsCurrency().toString();
        return r.join(QLatin1Char('|'));
    }

    // Setting the text alone does not run the field's check; Validate does, and the tests rely on
    // it to complete a code and look up what belongs to it.
    static void Digitar(TKyEdit* e, const QString& texto)
    {
        e->setText(texto);
        e->Validate();
    }
};

// The test runs the calculated query twice on one form, first for a line with no type given and
// then for one type, an earlier date and an origin, with the result emptied in between.
TEST_F(Pedagio, CalculadoPorTipoDeVeiculoESemTipoNaOrdemDosTipos)
{
    TFConsPedagio* form = ExibirConsPedagio();
    EXPECT_FALSE(form->FValidaItinerarioLinha);
    EXPECT_FALSE(form->cbxDataVigencia->isVisibleTo(form));
    // The picker starts at today, so the first result must use the value plaza A has had since
    // yesterday.
    EXPECT_EQ(form->edtDataVigencia->date(), QDate::currentDate());
    Digitar(form->edtLinha_Codigo, QStringLiteral("9751"));
    // Changing the page is what runs the query. A refusal would leave nothing to compare, so it
    // ends the test here and shows its message.
    ASSERT_EQ(Erro([&] { form->Assistente->setActivePage(form->pagPedagio); }), std::nullopt);
    // Ida sums the plazas from the boarding section up to the alighting one, Volta the way back
    // at the return values (none on the way: 0); the reverse pair has neither; the junction
    // plaza counts once.
    const QString exec = QStringLiteral("09751 PEXEC 9751-9753 7/12|09751 PEXEC 9751-9754 10/12|"
                                        "09751 PEXEC 9753-9754 3/0|09751 PEXEC 9753-9751 -/-");
    // Plaza values carry no vehicle type, so the second type expects the same figures under its
    // own name, after all rows of the first.
    const QString leito = QString(exec).replace(QStringLiteral("PEXEC"), QStringLiteral("PLEITO"));
    // For 9751-9753, Ida is plaza A's 7, as the plaza at the alighting section is not charged;
    // Volta boards at 9753 and pays 4 + 8 = 12. For 9751-9754, Ida is 7 + 3 = 10 and Volta is 4 +
    // 8 = 12.
    EXPECT_EQ(Linhas(*form->cdsTarifa), exec + QLatin1Char('|') + leito);
    EXPECT_EQ(form->edtPoderConcedentePedagio->Text(), QStringLiteral("FEDERAL PEDAGIO"));
    EXPECT_EQ(form->edtDataVigenciaPedagio->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(form->cdsTarifa->FieldByName(QStringLiteral("Linha_Descricao")).AsString(),
              QStringLiteral("ZP UM x ZP QUATRO"));
    EXPECT_EQ(Erro([&] { form->cdsTarifa->Append(); }), QStringLiteral("(abort)")) << "rows come only from the query";

    // The picker's date goes to the function: before the newest value of plaza A its former one.
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(form->cdsTarifa->RecordCount(), 0) << "leaving the result empties it";
    // Ten days ago lies between plaza A's two past values, so 5/6 applies while the junction plaza
    // is still at 3/4.
    form->edtDataVigencia->setDate(QDate::currentDate().addDays(-10));
    Digitar(form->edtTipoVeiculo_Id, QStringLiteral("9752"));
    Digitar(form->edtSeccInicial_Codigo, QStringLiteral("9751"));
    form->Assistente->setActivePage(form->pagPedagio);
    // With the earlier values 9751-9753 costs 5 out and 4 + 6 = 10 back, and 9751-9754 costs 5 + 3
    // = 8 out. The pair 9753-9754 drops out because neither end is 9751, while 9753-9751 stays
    // because it ends there.
    EXPECT_EQ(Linhas(*form->cdsTarifa),
              QStringLiteral("09751 PLEITO 9751-9753 5/10|09751 PLEITO 9751-9754 8/10|09751 PLEITO 9753-9751 -/-"))
        << "only that type, and the itineraries that start or end at the origin";
}

// The query works the tolls out for all its itineraries at once; each agrees with the function
// the fare look-up asks for one stretch, both ways, today and before the newest value.
TEST_F(Pedagio, CadaPedagioDaConsultaIgualAoDaFuncao)
{
    // The two dates fall on either side of plaza A's latest change, so a query that ignored the
    // date would disagree with the function on one of them.
    for (const QDate data : {QDate::currentDate(), QDate::currentDate().addDays(-10)}) {
        TFiltroPedagio filtro{.Empresa_Codigo = QStringLiteral("09751"), .DataVigencia = data};
        for (int tipo : {9751, 9752}) {
            auto q = ConsultarPedagio(Dm().Connection, filtro, tipo);
            int linhas = 0;
            for (q->First(); !q->Eof(); q->Next(), ++linhas) {
                // Asks the database function for one stretch of the current row. It reads the line
                // from the query, so it has to be called before the query moves on.
                const auto funcao = [&](const char* de, const char* para, const char* sentido) {
                    return KyScalar(
                        Dm().Connection,
                        QStringLiteral("SELECT Func_ConsPedagio(:Linha, :Tipo, :De, :Para, :Sentido, :Data)"),
                        {{"Linha", q->FieldByName("Linha_Id").AsInteger()},
                         {"Tipo", tipo},
                         {"De", q->FieldByName(de).AsString()},
                         {"Para", q->FieldByName(para).AsString()},
                         {"Sentido", QString::fromLatin1(sentido)},
                         {"Data", TDateTime::fromQDate(data), ftDate}});
                };
                // Used in failure messages alone, to tell which itinerary disagreed.
                const QString trecho = q->FieldByName("Linha_Codigo").AsString() + QLatin1Char(' ')
                                       + q->FieldByName("SeccInicial_Codigo").AsString() + QLatin1Char('-')
                                       + q->FieldByName("SeccFinal_Codigo").AsString();
                // The function takes the boarding section first, so for the way back the two ends
                // are swapped: an itinerary 9751-9753 asks "Volta" from 9753 to 9751.
                for (auto [campo, de, para, sentido] :
                     {std::tuple{"PedagioIda", "SeccInicial_Codigo", "SeccFinal_Codigo", "Ida"},
                      std::tuple{"PedagioVolta", "SeccFinal_Codigo", "SeccInicial_Codigo", "Volta"}}) {
                    const Variant esperado = funcao(de, para, sentido);
                    const Field& f = q->FieldByName(campo);
                    // Null is compared before the amount, because no toll and a toll of zero are
                    // different answers; the amounts are compared just where the query has one.
                    EXPECT_EQ(f.IsNull(), esperado.isNullOrUnassigned()) << trecho.toStdString() << ' ' << campo;
                    if (!f.IsNull()) {
                        EXPECT_EQ(f.AsCurrency(), esperado.toCurrency()) << trecho.toStdString() << ' ' << campo;
                    }
                }
            }
            EXPECT_EQ(linhas, tipo == 9751 ? 5 : 4);
        }
    }
}

// Several vehicle types asked at once give each type's rows in the list's order, a type listed
// twice twice, exactly as one query per type; a type the filter does not run gives none.
TEST_F(Pedagio, VariosTiposDeUmaVezComoUmPorTipo)
{
    // Turns each row into text with every column in it, so the comparison below covers all fields
    // and the row order without naming them.
    const auto texto = [](TKyZReadOnlyQuery& q) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList c;
            for (int i = 0; i < q.FieldCount(); ++i)
                c << q.FieldAt(i).AsString();
            r << c.join(QLatin1Char(','));
        }
        return r;
    };
    // One filter is broad, the whole company on the default date; the other narrows by line,
    // section and an earlier date, so the two ways of asking are compared under both.
    for (const TFiltroPedagio& filtro : {TFiltroPedagio{.Empresa_Codigo = QStringLiteral("09751")},
                                         TFiltroPedagio{.Linha_Codigo = QStringLiteral("09751"),
                                         .SeccInicial_Codigo = QStringLiteral("9753"),
                                         .DataVigencia = QDate::currentDate().addDays(-10)}}) {
        // The list is deliberately out of order, repeats 9752 and ends with a type that has no
        // prefix, so sorting it, removing duplicates or failing on the unknown type would show.
        const std::vector<int> tipos{9752, 9751, 9752, 9799};
        QStringList umPorTipo;
        // The pointer returned by the query lives until the end of the full expression, long
        // enough for the rows to be copied into text.
        for (int tipo : tipos)
            umPorTipo << texto(*ConsultarPedagio(Dm().Connection, filtro, tipo));
        // Guards against comparing near-empty lists. The first filter gives 4 + 5 + 4 + 0 = 13
        // rows, the second 3 + 3 + 3 + 0 = 9, as three itineraries touch section 9753.
        EXPECT_GT(umPorTipo.size(), 4);
        EXPECT_EQ(texto(*ConsultarPedagio(Dm().Connection, filtro, tipos)), umPorTipo);
    }
    // An empty list means no types, not all types, even when the filter itself is empty. Spelling
    // out std::vector<int> picks the overload that takes a list.
    EXPECT_TRUE(texto(*ConsultarPedagio(Dm().Connection, {}, std::vector<int>{})).isEmpty());
}

// A second prefix of one type and a second code of the company add no row: each itinerary once
// per type, whichever code the filter names.
TEST_F(Pedagio, PrefixosECodigosRepetidosNaoRepetemItinerarios)
{
    // Each insert adds a second match for something the query looks up: another prefix for the
    // same line and type, and another code for the same company. A plain join over either would
    // return itineraries twice.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES"
                       " (9751, 9751, 'P-1B')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (9751, '09759')"),
    });
    const QString exec = QStringLiteral("09751 PEXEC 9751-9753 7/12|09751 PEXEC 9751-9754 10/12|"
                                        "09751 PEXEC 9753-9754 3/0|09751 PEXEC 9753-9751 -/-");
    const QString leito = QString(exec).replace(QStringLiteral("PEXEC"), QStringLiteral("PLEITO"));
    // The company is asked for by its old code and by its new one; both must give the four
    // itineraries per type once.
    for (const char* empresa : {"09751", "09759"}) {
        SCOPED_TRACE(empresa);
        const TFiltroPedagio filtro{.Empresa_Codigo = QString::fromLatin1(empresa),
                                    .Linha_Codigo = QStringLiteral("09751")};
        // The list form and the single-type form are checked separately, as either could repeat
        // rows on its own.
        EXPECT_EQ(Linhas(*ConsultarPedagio(Dm().Connection, filtro, std::vector<int>{9751, 9752})),
                  exec + QLatin1Char('|') + leito);
        EXPECT_EQ(Linhas(*ConsultarPedagio(Dm().Connection, filtro, 9751)), exec);
    }
}

TEST_F(Pedagio, OrigemEDestinoCasamComQualquerPontaDoItinerario)
{
    // The origin asked for is 9753 and the destination 9751, the reverse of the itinerary
    // 9751-9753, which must match all the same.
    TFiltroPedagio filtro{.Empresa_Codigo = QStringLiteral("09751"),
                          .PoderConcedente_Id = 9751,
                          .SeccInicial_Codigo = QStringLiteral("9753"),
                          .SeccFinal_Codigo = QStringLiteral("9751")};
    auto q = ConsultarPedagio(Dm().Connection, filtro, 9751);
    QStringList pares;
    for (q->First(); !q->Eof(); q->Next())
        pares << q->FieldByName("SeccInicial_Codigo").AsString() + QLatin1Char('-')
                     + q->FieldByName("SeccFinal_Codigo").AsString();
    // Both codes must be among an itinerary's ends: 9751-9754 lacks 9753 and 9753-9754 lacks 9751,
    // which leaves two of the four.
    EXPECT_EQ(pares.join(QLatin1Char('|')), QStringLiteral("9751-9753|9753-9751"));
    // Without a line code there are no types to list; with one, the types come from the line's
    // prefixes, in ascending order here.
    EXPECT_TRUE(TiposVeiculoLinha(Dm().Connection, QString()).empty());
    EXPECT_EQ(TiposVeiculoLinha(Dm().Connection, QStringLiteral("09751")), (std::vector<int>{9751, 9752}));
}

// Two situations share the form: a filter that is accepted but has nothing to compute, and one
// that is refused and keeps the user on the filter page.
TEST_F(Pedagio, SemLinhaNemTipoOResultadoFicaVazioEOFiltroRetemNaPrimeiraPagina)
{
    TFConsPedagio* form = ExibirConsPedagio();
    // Company and authority are both valid, yet without a line or a type there is no vehicle type
    // to compute for, so the result page opens empty.
    Digitar(form->edtEmpresa_Codigo, QStringLiteral("9751"));
    Digitar(form->edtPoderConcedente_Id, QStringLiteral("9751"));
    form->Assistente->setActivePage(form->pagPedagio);
    EXPECT_EQ(form->cdsTarifa->RecordCount(), 0);
    EXPECT_EQ(form->edtPoderConcedentePedagio->Text(), QString()) << "no type was computed";

    // The authority has no validity: the blank "Vigência" although the picker holds a date.
    form->Assistente->setActivePage(form->pagMestre);
    Digitar(form->edtLinha_Codigo, QStringLiteral("09752"));
    EXPECT_EQ(Erro([&] { form->Assistente->setActivePage(form->pagPedagio); }),
              QStringLiteral("O campo 'Vigência' não pode ficar em branco."));
    // The refusal comes while the page is being changed, so the form must still be on the page it
    // started from.
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
}

// The test first walks through the filter's refusals, then asks for the plazas in both directions,
// and ends with a line that does not exist.
TEST_F(Pedagio, PorPracaNaOrdemDoSentidoComOValorDeIdaEOTotal)
{
    TFConsPedagioPorPraca* form = ExibirConsPedagioPorPraca();
    EXPECT_EQ(form->cbxSentido->Text(), QStringLiteral("Ida"));
    EXPECT_EQ(Erro([&] { form->Assistente->setActivePage(form->pagPedagio); }),
              QStringLiteral("Favor informar os dados da linha"));
    // Blanks alone count as no line. The text is set without validation and the check is then
    // called directly, so nothing but that check is under test.
    form->edtLinha_Codigo->setText(QStringLiteral("  "));
    EXPECT_EQ(Erro([&] { form->ValidarParametros(); }), QStringLiteral("Favor informar os dados da linha"));
    Digitar(form->edtLinha_Codigo, QStringLiteral("9751"));
    // Digitar validates the field, which completes the code and stores the line's Id for the
    // query; setting the text without it would leave the Id as it was.
    EXPECT_EQ(form->FLinha_Id, 9751);
    EXPECT_EQ(form->edtLinha_Descricao->Text(), QStringLiteral("ZP UM x ZP QUATRO"));
    // An index of -1 clears the choice. The line is valid by now, so the direction is the one
    // thing left to ask for.
    form->cbxSentido->setItemIndex(-1);
    EXPECT_EQ(Erro([&] { form->ValidarParametros(); }), QStringLiteral("Favor informar o sentido"));

    // Today's value (the future one and the plaza with only a future value left out); the
    // junction plaza once although its section ends one stretch and starts the next.
    form->cbxSentido->setItemIndex(0);
    form->Assistente->setActivePage(form->pagPedagio);
    // Plaza A gives 7, its outbound value since yesterday, and the junction plaza 3. The plaza
    // with just a future value shares section 9752 but must not be listed.
    EXPECT_EQ(Pracas(form), QStringLiteral("9752 - ZP DOIS PRACA A 7|9753 - ZP TRES PRACA JUNCAO 3"));
    // The footer's total is 7 + 3, shown with a decimal comma and two places.
    EXPECT_EQ(form->grdPedagioRodape->Text(QStringLiteral("Valor")), QStringLiteral("10,00"));

    // Back along the return kilometres, still at the outbound values.
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(form->cdsDados->RecordCount(), 0);
    // Index 1 is the way back. The order of the plazas turns round, but the amounts stay 7 and 3
    // and do not become the return values 8 and 4.
    form->cbxSentido->setItemIndex(1);
    form->Assistente->setActivePage(form->pagPedagio);
    EXPECT_EQ(Pracas(form), QStringLiteral("9753 - ZP TRES PRACA JUNCAO 3|9752 - ZP DOIS PRACA A 7"));

    form->Assistente->setActivePage(form->pagMestre);
    Digitar(form->edtLinha_Codigo, QStringLiteral("99999"));
    // An unknown code sets the Id back to 0, so the previous line's plazas cannot be shown again.
    // The code field is not blank, so the page still changes and the result is empty.
    EXPECT_EQ(form->FLinha_Id, 0);
    form->Assistente->setActivePage(form->pagPedagio);
    EXPECT_EQ(form->cdsDados->RecordCount(), 0);
    // The total must follow the empty result and not keep the 10,00 of an earlier query.
    EXPECT_EQ(form->grdPedagioRodape->Text(QStringLiteral("Valor")), QStringLiteral("0,00"));
}

// The test follows a plaza from creation to its first value and audit row, then switches to
// another plaza to see that the value page follows the chosen one.
TEST_F(Pedagio, CadastroGravaValoresDaPracaEscolhidaComAuditoria)
{
    // Declared first so that it stays in effect through the search made near the end of the test.
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadPracaPedagio* form = ExibirCadPracaPedagio();
    EXPECT_EQ(form->dsMestre->RecordCount(), 0) << "opens empty";
    // With no plaza loaded there is nothing a value could belong to, so the value page cannot be
    // entered.
    EXPECT_FALSE(form->pagPracaPedagio->isPageEnabled());

    form->dsMestre->Append();
    // A new plaza starts as active without the user setting it; the value is there right after
    // Append.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Ativo")).AsInteger(), 1);
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("PRACA NOVA"));
    form->Assistente->setActivePage(form->pagPracaPedagio);
    const int nova = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    ASSERT_GT(nova, 0) << "the new plaza posted on leaving its page";
    EXPECT_TRUE(form->dsPedagio->IsEmpty());
    form->dsPedagio->Append();
    // Amounts are typed with a decimal comma and the date as day/month/year, as a user enters
    // them; the query below checks that both were read correctly.
    form->dsPedagio->FieldByName(QStringLiteral("ValorIda")).setText(QStringLiteral("4,35"));
    form->dsPedagio->FieldByName(QStringLiteral("ValorVolta")).setText(QStringLiteral("4,40"));
    form->dsPedagio->FieldByName(QStringLiteral("DataVigencia")).setText(QStringLiteral("01/03/2026"));
    form->dsPedagio->Post();
    // The stored form is compared as text, with four decimals and the date in ISO order, so
    // 01/03/2026 must come back as March 1st and not January 3rd.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(ValorIda, '/', ValorVolta, '/', DataVigencia) FROM PracaPedagioItem"
                                   " WHERE PracaPedagio_Id = :P"),
                    {{"P", nova}}),
              QStringLiteral("4.3500/4.4000/2026-03-01"));
    // The audit row is found by the Id of the value just posted; the plaza has one value, so
    // MAX(Id) names it. Exactly one entry is expected for ValorIda.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'PracaPedagioItem'"
                                    " AND Atributo = 'ValorIda' AND Chave = (SELECT MAX(Id) FROM PracaPedagioItem"
                                    " WHERE PracaPedagio_Id = :P)"),
                     {{"P", nova}}),
              1);

    // Another plaza, inactive, found and chosen on the first page: the value page shows its own.
    form->Assistente->setActivePage(form->pagMestre);
    // The answer to the search has to be ready before the button is pressed, as the button opens
    // the search and uses it.
    kyforms::EscolherNaBusca(QStringLiteral("PRACA FUTURA"));
    form->navMestreLocalizarClick();
    // The chosen plaza must be the one record in the dataset; the checks below read the current
    // row and would otherwise say little, so the test stops here if it is not.
    ASSERT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 9753);
    form->Assistente->setActivePage(form->pagPracaPedagio);
    EXPECT_EQ(form->dsPedagio->RecordCount(), 1);
    // This value starts in ten days. The register shows it all the same, while the toll queries
    // leave it out until its date.
    EXPECT_EQ(form->dsPedagio->FieldByName(QStringLiteral("ValorIda")).AsCurrency(), Currency(50));
}

TEST_F(Pedagio, OsTresItensDoMenuAbremSuasTelas)
{
    // The names are registered first; the lookups below depend on it.
    RegistrarPedagios();
    // The first element spells out std::pair so that the list's type can be deduced; the other two
    // are converted to it.
    for (const auto& [abridor, titulo] : {std::pair{"ExibirCadPracaPedagio", "Praças de pedágio"},
                                          {"ExibirConsPedagio", "Consultar pedágio calculado"},
                                          {"ExibirConsPedagioPorPraca", "Consulta de pedágio por praça alocada"}}) {
        const TAbridor abrir = Abridor(QString::fromLatin1(abridor));
        // The opener is tested before it is called, so a missing name fails with that name in the
        // message.
        ASSERT_TRUE(abrir) << abridor;
        abrir();
        QStringList titulos;
        // The window is looked for by its title among the visible top-level ones. Those opened in
        // earlier turns may still be there, hence contains and not an exact comparison.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                titulos << w->windowTitle();
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(titulo))) << abridor;
    }
}

// The toll a sale charges is kept per line, pair of sections and date by the triggers of its
// sources; after each kind of change to them it still equals the toll worked out from the
// sources (outbound, else back, else none) for every ordered pair of the line's sections on every
// date a value starts, the day before the first and today; and the toll query, which reads the
// kept tolls, gives every itinerary both ways the function's toll on those dates (an itinerary
// added whose return passes a section the line also passes later outbound, once a stop moves).
TEST_F(Pedagio, PedagioMantidoIgualAoCalculadoAposCadaMudanca)
{
    // This itinerary runs between two middle sections of the line, so some changes below affect it
    // differently from those that start or end at the line's ends.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id, Position)"
        " VALUES (9751, 9752, 9753, 5)")});
    // Checks the toll query against the function on every date of interest and returns "mismatches
    // de rows", summed over the dates; "0 de" followed by a positive count is the good result.
    const auto consultaDiferente = [this] {
        int diferentes = 0, linhas = 0;
        // UNION drops repeated dates, so each day is checked once. The dates are read again on
        // each call because several changes below add, move or delete values.
        const QStringList datas =
            kyforms::Lista(
                QStringLiteral("SELECT DATE_FORMAT(D, '%Y-%m-%d') FROM (SELECT DataVigencia AS D FROM PracaPedagioItem"
                               " UNION SELECT MIN(DataVigencia) - INTERVAL 1 DAY FROM PracaPedagioItem"
                               " UNION SELECT CURRENT_DATE) AS Dia"))
                .split(QLatin1Char('|'));
        for (const QString& data : datas) {
            // The procedure leaves its rows in a table of the same name, which the next statement
            // reads, so it has to run again for each date before the comparison.
            KyExecSQL(Dm().Connection, QStringLiteral("CALL Proc_ConsPedagio(NULL, NULL, NULL, NULL, NULL, NULL, :D)"),
                      {{"D", data}});
            // The <=> operator treats two NULLs as equal and NULL against 0 as different, and it
            // never yields NULL, so no row escapes the sum. The OR counts a row once even if both
            // directions disagree.
            const QStringList r = Texto(QStringLiteral(R"(
                SELECT CONCAT(SUM(NOT (PedagioIda <=> Func_ConsPedagio(Linha_Id, TipoVeiculo_Id, SeccInicial_Codigo,
                                                                      SeccFinal_Codigo, 'Ida', :D))
                                  OR NOT (PedagioVolta <=> Func_ConsPedagio(Linha_Id, TipoVeiculo_Id, SeccFinal_Codigo,
                                                                            SeccInicial_Codigo, 'Volta', :D))),
                              ' ', COUNT(*))
                  FROM Proc_ConsPedagio)"),
                                        {{"D", data}})
                                      .split(QLatin1Char(' '));
            // A missing part of the split text becomes an empty string and then 0, so a date
            // without rows adds nothing to either sum.
            diferentes += r.value(0).toInt();
            linhas += r.value(1).toInt();
        }
        return QStringLiteral("%1 de %2").arg(diferentes).arg(linhas);
    };
    // Compares the kept toll with the one worked out from the sources and returns text such as "0
    // de 192, N com pedágio". With just the fixture's values there are 2 lines, 16 ordered section
    // pairs and 6 dates: the four start dates, the day before the first, and the NULL entry.
    const auto diferentes = [this] {
        // The nested IFNULL takes the outbound toll, then the way back, then 0, so the calculated
        // side is never NULL and a pair without a toll is compared as zero.
        return KyScalar(Dm().Connection, QStringLiteral(R"(
            SELECT CONCAT(SUM(Calculado <> Mantido), ' de ', COUNT(*), ', ', SUM(Calculado <> 0), ' com pedágio')
              FROM (SELECT IFNULL(IFNULL(Func_ConsPedagioTrecho(Linha.Id, A.Id, B.Id, 'Ida', Dia.D),
                                         Func_ConsPedagioTrecho(Linha.Id, A.Id, B.Id, 'Volta', Dia.D)), 0) AS Calculado,
                           Func_PedagioTrecho(Linha.Id, A.Id, B.Id, Dia.D) AS Mantido
                      FROM Linha
                      JOIN Seccionamento AS A ON A.Id BETWEEN 9751 AND 9754
                      JOIN Seccionamento AS B ON B.Id BETWEEN 9751 AND 9754
                      JOIN (SELECT DataVigencia AS D FROM PracaPedagioItem
                            UNION SELECT MIN(DataVigencia) - INTERVAL 1 DAY FROM PracaPedagioItem
                            UNION SELECT NULL) AS Dia
                     WHERE Linha.Id IN (9751, 9752)) AS Comparado)"))
            .toString();
    };
    // One change to the sources: the name goes into the failure message, the statement is run as
    // it stands.
    struct Mudanca {
        const char* nome;
        const char* sql;
    };
    // Kept as the starting point, both to show that the kept tolls agree before anything changes
    // and to compare with at the end.
    const QString antes = diferentes();
    // The space after "de" and the match at the start matter: "10 de" does not begin with "0 de ",
    // so a count ending in zero is not mistaken for none.
    EXPECT_TRUE(antes.startsWith(QStringLiteral("0 de "))) << antes.toStdString();
    const QString consultaAntes = consultaDiferente();
    EXPECT_TRUE(consultaAntes.startsWith(QStringLiteral("0 de "))) << consultaAntes.toStdString();
    // If no pair had a toll, every comparison would be 0 against 0 and prove nothing. The leading
    // comma keeps "10 com pedágio" from matching.
    EXPECT_FALSE(antes.endsWith(QStringLiteral(", 0 com pedágio"))) << antes.toStdString();
    // The changes build on one another and must keep their order. Later statements find rows by
    // what earlier ones left: the value 13 is inserted in the second and moved to another plaza in
    // the fifth, and toll point 9753 is created, given a plaza, and then moved to another section
    // and another line.
    for (const Mudanca& m : std::initializer_list<Mudanca>{
             {"a plaza's new value",
              "INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta, DataVigencia)"
              " VALUES (9752, 9, 11, DATE_ADD(CURRENT_DATE, INTERVAL -10 DAY))"},
             {"a second value on the same date",
              "INSERT INTO PracaPedagioItem (PracaPedagio_Id, ValorIda, ValorVolta,"
              " DataVigencia) SELECT 9752, 13, 17, DataVigencia FROM PracaPedagioItem"
              " WHERE PracaPedagio_Id = 9752 AND ValorIda = 9"},
             {"a value changed",
              "UPDATE PracaPedagioItem SET ValorVolta = 21 WHERE PracaPedagio_Id = 9751 AND ValorIda = 7"},
             {"a value's date moved",
              "UPDATE PracaPedagioItem SET DataVigencia = DATE_ADD(CURRENT_DATE, INTERVAL -3 DAY)"
              " WHERE PracaPedagio_Id = 9751 AND ValorIda = 100"},
             {"a value moved to another plaza",
              "UPDATE PracaPedagioItem SET PracaPedagio_Id = 9753 WHERE ValorIda = 13"},
             {"a value deleted", "DELETE FROM PracaPedagioItem WHERE PracaPedagio_Id = 9751 AND ValorIda = 5"},
             {"a plaza charged at a point", "INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id)"
                                            " VALUES (9752, 9751)"},
             {"a point's plaza replaced", "UPDATE LinhaPracaPedagioItem SET PracaPedagio_Id = 9753"
                                          " WHERE LinhaPracaPedagio_Id = 9752 AND PracaPedagio_Id = 9751"},
             {"a point's plaza removed", "DELETE FROM LinhaPracaPedagioItem WHERE LinhaPracaPedagio_Id = 9751"
                                         " AND PracaPedagio_Id = 9751"},
             {"a new toll point",
              "INSERT INTO LinhaPracaPedagio (Id, Linha_Id, Seccionamento_Id) VALUES (9753, 9751, 9751)"},
             {"its plaza",
              "INSERT INTO LinhaPracaPedagioItem (LinhaPracaPedagio_Id, PracaPedagio_Id) VALUES (9753, 9751)"},
             {"a point moved to another section",
              "UPDATE LinhaPracaPedagio SET Seccionamento_Id = 9754 WHERE Id = 9753"},
             {"a point moved to another line", "UPDATE LinhaPracaPedagio SET Linha_Id = 9752 WHERE Id = 9753"},
             {"the other line's places",
              "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
              " ComplementoRotaFinal_Id) VALUES (9753, 9752, 9751, 9751, 9753)"},
             {"worked out in bulk", "CALL Proc_AtualizarLinhaKmTempo(NULL, 9752)"},
             {"a point deleted", "DELETE FROM LinhaPracaPedagio WHERE Id = 9751"},
             {"a stop's kilometres written directly", "UPDATE LinhaKmTempo SET KmPercurso = 120"
                                                      " WHERE ComplementoRota_Id = 9753 AND Sentido = 'Ida'"},
             {"a place deleted", "DELETE FROM LinhaKmTempo WHERE ComplementoRota_Id = 9755 AND Sentido = 'Volta'"},
             {"a place added",
              "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso)"
              " VALUES (9752, 9755, 'Volta', 0)"},
             {"a route stop's section changed", "UPDATE ComplementoRota SET Seccionamento_Id = 9752 WHERE Id = 9755"},
             {"a route stop deleted", "DELETE FROM ComplementoRota WHERE Id = 9752"},
             {"a route stop's kilometres", "UPDATE ComplementoRota SET KmPercurso = 30 WHERE Id = 9754"},
             {"the route's lines in bulk", "CALL Proc_AtualizarLinhaKmTempo(9752, NULL)"},
             {"a stretch moved to another route", "UPDATE ItinerarioLinhaRota SET Rota_Id = 9751 WHERE Id = 9752"},
             {"a stretch moved to another line", "UPDATE ItinerarioLinhaRota SET Linha_Id = 9752 WHERE Id = 9751"},
             {"a stretch deleted", "DELETE FROM ItinerarioLinhaRota WHERE Id = 9753"},
             {"every line in bulk", "CALL Proc_AtualizarLinhaKmTempo(NULL, NULL)"},
             {"the authority's index", "UPDATE PoderConcedente SET PedagioIndice = 0.75"},
         }) {
        KyTestDb::instance().exec({QString::fromUtf8(m.sql)});
        // Both comparisons run after every single change, so a failure names the statement after
        // which the kept tolls first went wrong.
        const QString r = diferentes();
        EXPECT_TRUE(r.startsWith(QStringLiteral("0 de "))) << m.nome << ": " << r.toStdString();
        const QString c = consultaDiferente();
        // The query must also still return rows; " de 0" would mean it listed no itinerary on any
        // date and agreed by being empty.
        EXPECT_TRUE(c.startsWith(QStringLiteral("0 de ")) && !c.endsWith(QStringLiteral(" de 0")))
            << m.nome << ", the query: " << c.toStdString();
    }
    // When the checks above hold, both texts begin with "0 de", so a difference lies in the number
    // of pairs compared or in how many of them carry a toll.
    EXPECT_NE(diferentes(), antes) << "the changes moved some toll";
}

} // namespace tabelasPedagio
