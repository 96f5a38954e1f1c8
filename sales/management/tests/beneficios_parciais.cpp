// The free-and-partial statement on fixture tickets: every filter as a table of the tickets it
// keeps (kinds, boxes that split the elderly and young types, issue form, boarding, agency and
// agency list, stretch, granting authority, names, company, trip period), the refusals of the
// parameters, the derived columns of a state stretch, a free pass, a courtesy and a student ticket
// with its fares, the manual fare of a ticket whose fares sum to nothing, and the screen.

#include "DataModule.h"
#include "Exception.h"
#include "GratuitasParciais.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "KyZQuery.h"
#include "uRelDemoPasGratuitasParciais.h"

#include <gtest/gtest.h>

namespace beneficiosParciais {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Erro;
using P = TParametrosGratuitasParciais;

// The sale period used throughout. Ticket n is sold n days after 1 April, so the tickets fall
// between the 2nd and the 13th, well inside it.
const TDateTime Abril1 = TDateTime::fromDate(2026, 4, 1), Abril30 = TDateTime::fromDate(2026, 4, 30);

// Line 00961 of the federal authority 961 from Curitiba (0961, PR) to Joinville (0963, SC), its
// state line 00962 of authority 962 between 0961 and Ponta Grossa (0962, PR); company 09611; a
// manual fare on 00961 (forth 88,80, back 77,70). Tickets of April, all sold at 0961 but ticket 3 (at 0962):
// 1 free elderly 0961-0962; 2 elderly "melhor idade"; 3 partial elderly; 4 free young; 5 partial
// young; 6 free pass of an unknown passenger; 7 free pass of ANA PASSE (institution APAE, and a
// pass of the ignored institution); 8 courtesy 0963-0961 with no fare; 9 normal; 10 student with
// its complement and a discount; 11 free elderly voucher (listed either way unless only vouchers are asked for); 12
// child without a seat.
class Parciais : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        // The fixture uses fixed ids in every table, so the rows of the previous test have to go
        // before they are inserted again.
        KyTestDb::instance().reset();
        // Most ticket columns are worked out from the id: ticket 3 is sold on 4 April, travels on
        // 4 May, has the number 0000000003 and seat 03. The exceptions are the IFs: 11 has the
        // voucher model, 3 the agency 0962 and 12 no seat. The courtesy authorisation, the
        // complement and the discount item refer to tickets 8 and 10 by fixed id or number, so
        // renumbering the tickets means changing those rows as well.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (961, 'Brasil', 'BR')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (961, 'Sul')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (961, 961, 961)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                           " (961, 'PR', 'Paraná', 961, 961), (962, 'SC', 'Santa Catarina', 961, 961)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (961, 'Curitiba', 961),"
                           " (962, 'Ponta Grossa', 961), (963, 'Joinville', 962)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES"
                           " (961, '0961', 'CURITIBA', 961), (962, '0962', 'PONTA GROSSA', 962),"
                           " (963, '0963', 'JOINVILLE', 963)"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (961, 'ANTT'), (962, 'DER-PR')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9611, 'Juridica', 'Viacao Parcial Ltda', 'Viacao Parcial', 1),"
                           " (9631, 'Juridica', 'ASSOCIACAO APAE', 'APAE', 0),"
                           " (9632, 'Juridica', 'IGNORADA', 'IGNORADA', 0),"
                           " (9641, 'Fisica', 'ANA PASSE', 'ANA', 0), (9642, 'Fisica', 'BRUNO ESTUDANTE', 'BRUNO', 0),"
                           " (9643, 'Fisica', 'CARLA AGENTE', 'CARLA', 1)"),
            QStringLiteral("UPDATE Pessoa SET eFuncionario = 1 WHERE Id = 9643"),
            QStringLiteral(
                "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (9643, '0643', '000643')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (9641, '529.982.247-25'),"
                           " (9642, '111.444.777-35')"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9611, 9611, '09611')"),
            QStringLiteral(
                "INSERT INTO PessoaPasse (Numero, Tipo, Pessoa_Id_Beneficiario, Confirmado,"
                " Pessoa_Id_Instituicao) VALUES ('1', 'Normal', 9641, 1, 9632), ('2', 'Normal', 9641, 1, 9631)"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('PassePessoaInstituicaoIgnorada', '9632')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " PoderConcedente_Id) VALUES (961, '00961', 9611, 961, 963, 961),"
                           " (962, '00962', 9611, 961, 962, 962)"),
            QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (961, 962)"),
            QStringLiteral("INSERT INTO ItinerarioLinha (Id, Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                           " VALUES (961, 961, 961, 963), (962, 962, 962, 961)"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (961, '03')"),
            QStringLiteral(
                "INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES (961, 961, 961)"),
            QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT)"
                           " VALUES (961, 961, 961, 'P-961', 'ANTT-961')"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                           " (961, 961, '2026-01-01')"),
            QStringLiteral("INSERT INTO TarifaManual (ItinerarioLinha_Id, VigenciaTarifa_Id, PrefixoLinha_Id, ValorIda,"
                           " ValorVolta) VALUES (961, 961, 961, 88.80, 77.70)"),
            QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (61, 61, 'CELULA LESTE')"),
            QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (61, 'P61', 61)"),
            QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (61, 961)"),
            QStringLiteral("INSERT INTO Area (Id, Descricao) VALUES (61, 'Diretoria')"),
            QStringLiteral("INSERT INTO Departamento (Id, Descricao) VALUES (62, 'Imprensa')"),
            QStringLiteral("INSERT INTO CortesiaAutorizacao (Id, Emitente_Id, Area_Id, Departamento_Id, Confirmada)"
                           " VALUES (61, 961, 61, 62, 1)"),
            QStringLiteral(
                "INSERT INTO CortesiaAutorizacaoPassagem (CortesiaAutorizacao_Id, MVDQA50_Id) VALUES (61, 8)"),
            QStringLiteral(R"(
                INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb, Desemb,
                                           CodAgExt, Venda, Hora, Viagem, TipoBilh, Tarifa, Tipo, NomePass, Poltrona,
                                           SitBilh, Categ, Operador)
                SELECT v.Id, '09611', IF(v.Id = 11, '   VOUCHER', '       BPR'), '    1', LPAD(v.Id, 10, '0'), '00961',
                       v.De, v.Para, v.De, v.Para, IF(v.Id = 3, '0962', '0961'), DATE_ADD('2026-04-01', INTERVAL v.Id DAY),
                       '10:00', DATE_ADD('2026-05-01', INTERVAL v.Id DAY), v.TipoBilh, v.Tarifa, v.Tipo, v.Nome,
                       IF(v.Id = 12, NULL, LPAD(v.Id, 2, '0')), 'N', '03', '000643'
                  FROM (SELECT 1 AS Id, '0961' AS De, '0962' AS Para, '11' AS TipoBilh, 0 AS Tarifa, NULL AS Tipo,
                               'JOSE IDOSO' AS Nome
                        UNION ALL SELECT 2, '0961', '0963', '11', 30, 5, 'MARIA MELHOR'
                        UNION ALL SELECT 3, '0961', '0963', '11', 30, NULL, 'ANTONIO PARCIAL'
                        UNION ALL SELECT 4, '0961', '0963', '10', 0, NULL, 'LUCAS JOVEM'
                        UNION ALL SELECT 5, '0961', '0963', '10', 20, NULL, 'LIA JOVEM'
                        UNION ALL SELECT 6, '0961', '0963', '05', 0, NULL, 'ZE NINGUEM'
                        UNION ALL SELECT 7, '0961', '0963', '05', 0, NULL, 'ANA PASSE'
                        UNION ALL SELECT 8, '0963', '0961', '17', 0, NULL, 'PEDRO CORTESIA'
                        UNION ALL SELECT 9, '0961', '0963', '01', 90, NULL, 'NORMAL'
                        UNION ALL SELECT 10, '0961', '0963', '18', 50, NULL, 'BRUNO ESTUDANTE'
                        UNION ALL SELECT 11, '0961', '0963', '11', 0, NULL, 'VERA VOUCHER'
                        UNION ALL SELECT 12, '0961', '0963', '08', 0, NULL, 'CAIO CRIANCA') AS v)"),
            QStringLiteral("INSERT INTO RoDaz.MVDQA50Complemento (MVDQA50_Id, IntermediacaoValor, TaxaServicoValor,"
                           " DescontoBeneficio, DescontoValor, Pessoa_Id) VALUES (10, 2, 3, 40, 99, 9642)"),
            QStringLiteral(
                "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
                " VALUES (1, '09611', 'BPR', '1', '0000000010', 'Efetivo', 5)"),
        });
    }
    // The screen opened by a test is not deleted there; it is released here, before the next SetUp
    // resets the data.
    void TearDown() override { kyforms::LiberarForms(); }

    static SqlConnection& Conexao() { return kyforms::DmDeTeste().Connection; }
    // The base that the cases adjust: the whole of April with the other filters at their defaults.
    // With novaEmissao true just the voucher, ticket 11, is kept; with false it is listed among
    // the rest.
    static P Venda(bool novaEmissao = false)
    {
        return {.VendaInicial = Abril1, .VendaFinal = Abril30, .NovaEmissao = novaEmissao};
    }
    // The tickets' numbers, or the refusal.
    static QString Bilhetes(const P& p)
    {
        // Declared outside the lambda so that the rows outlive the guarded call and can be walked
        // afterwards.
        TResultadoGratuitasParciais r;
        // A refusal takes the place of the numbers, so one column of the table can expect either.
        // A filter that keeps nothing ends here too, because the loader raises an error instead of
        // returning an empty result.
        if (const auto erro = Erro([&] { r = CarregarGratuitasParciais(Conexao(), p); }))
            return *erro;
        QStringList l;
        for (r.Passagens->First(); !r.Passagens->Eof(); r.Passagens->Next())
            l << QString::number(r.Passagens->FieldByName(QStringLiteral("Id")).AsInteger());
        return l.join(QLatin1Char(','));
    }
    // Works on its own copy of p and replaces the ticks of both groups, leaving the periods and
    // other filters as they were. Two empty lists leave no kind at all, which the parameter check
    // refuses.
    static P SoCom(P p, std::initializer_list<TGratuita> gratuitas, std::initializer_list<TParcial> parciais)
    {
        p.Gratuitas.fill(false);
        p.Parciais.fill(false);
        for (TGratuita g : gratuitas)
            p.Gratuitas[std::size_t(g)] = true;
        for (TParcial t : parciais)
            p.Parciais[std::size_t(t)] = true;
        return p;
    }
};

TEST_F(Parciais, Filtros)
{
    using G = TGratuita;
    using T = TParcial;
    // Starts from a fresh April for each case, so an adjustment cannot leak into the next one.
    const auto com = [](auto&& ajuste) {
        P p = Venda();
        ajuste(p);
        return p;
    };
    // Narrows the kinds alone; the period and the remaining filters stay those of Venda.
    const auto so = [](std::initializer_list<G> g, std::initializer_list<T> t) { return SoCom(Venda(), g, t); };
    // Ticket 9, a normal sale, must appear in no case. Tickets 1, 2, 3 and 11 share type 11: a
    // zero fare makes 1 and 11 free, and of the two that cost 30, the Tipo 5 makes 2 "melhor
    // idade" while 3 is plainly partial. The state filter SC finds nothing because both selling
    // agencies are in PR. "passe" finds ANA PASSE whatever the case, and "%" is taken as a plain
    // character, which no name begins with.
    const struct {
        const char* caso;
        P p;
        const char* bilhetes;
    } casos[] = {
        {"todos", Venda(), "1,2,3,4,5,6,7,8,10,11,12"},
        {"voucher emitido", Venda(true), "11"},
        {"idoso gratuito e melhor idade", so({G::IdosoGratuito}, {T::IdosoMelhorIdade}), "1,2,11"},
        {"idoso gratuito e parcial", so({G::IdosoGratuito}, {T::Idoso}), "1,3,11"},
        {"idoso parcial e melhor idade", so({}, {T::Idoso, T::IdosoMelhorIdade}), "2,3"},
        {"so idoso parcial", so({}, {T::Idoso}), "3"},
        {"so melhor idade", so({}, {T::IdosoMelhorIdade}), "2"},
        {"so jovem parcial", so({}, {T::Jovem}), "5"},
        {"so jovem gratuito", so({G::JovemGratuito}, {}), "4"},
        {"cortesia e estudante", so({G::Cortesia}, {T::Estudante}), "8,10"},
        {"nao embarcadas", com([](P& p) { p.Situacao = TSituacaoEmbarque::NaoEmbarcadas; }), "12"},
        {"embarcadas", com([](P& p) { p.Situacao = TSituacaoEmbarque::Embarcadas; }), "1,2,3,4,5,6,7,8,10,11"},
        {"agencia", com([](P& p) { p.Agencia_Codigo = QStringLiteral("0962"); }), "3"},
        {"lista de agencias", com([](P& p) { p.Agencias = {961}; }), "1,2,4,5,6,7,8,10,11,12"},
        {"agencia vence a lista", com([](P& p) {
             // The code and the list contradict each other on purpose: the list alone would give
             // all but ticket 3, and both applied together would give nothing. Getting ticket 3
             // shows that the typed code replaces the list.
             p.Agencia_Codigo = QStringLiteral("0962");
             p.Agencias = {961};
         }),
         "3"},
        {"UF da agencia", com([](P& p) { p.UF_Sigla = QStringLiteral("SC"); }),
         "Nenhum registro disponível para esta operação."},
        {"trecho estadual", com([](P& p) { p.TipoTrecho = QStringLiteral("Estadual"); }), "1"},
        {"poder concedente", com([](P& p) { p.PoderConcedente_Id = 962; }), "1"},
        {"nome comecando", com([](P& p) { p.NomeComecando = QStringLiteral("ZE"); }), "6"},
        {"nome contendo", com([](P& p) { p.NomeContendo = QStringLiteral("passe"); }), "7"},
        {"nome com curinga", com([](P& p) { p.NomeComecando = QStringLiteral("%"); }),
         "Nenhum registro disponível para esta operação."},
        {"agente", com([](P& p) { p.Agente_Codigo = QStringLiteral("000643"); }), "1,2,3,4,5,6,7,8,10,11,12"},
        {"empresa", com([](P& p) { p.Empresa_Codigo = QStringLiteral("1234"); }),
         "Nenhum registro disponível para esta operação."},
        {"so viagem",
         {.ViagemInicial = TDateTime::fromDate(2026, 5, 2),
          .ViagemFinal = TDateTime::fromDate(2026, 5, 4),
          .NovaEmissao = false},
         "1,2,3"},
        {"venda e viagem", com([](P& p) {
             // Both periods apply together. Trips fall n days after 1 May, so from the 10th on
             // come tickets 9 to 12, and 9 drops out as a normal sale. The case before it has no
             // sale period at all and includes both ends: 2 to 4 May gives tickets 1, 2 and 3.
             p.ViagemInicial = TDateTime::fromDate(2026, 5, 10);
             p.ViagemFinal = TDateTime::fromDate(2026, 5, 31);
         }),
         "10,11,12"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Bilhetes(c.p), QString::fromUtf8(c.bilhetes)) << c.caso;
}

// Calls the check by itself, without running the query, so these refusals depend on the parameters
// alone.
TEST_F(Parciais, Recusas)
{
    // In order: no period at all, a sale period without its end, a reversed sale period, a
    // reversed trip period beside a valid sale period, and no kind ticked. The fourth case shows
    // that a good sale period does not excuse a bad trip period.
    const struct {
        P p;
        const char* erro;
    } casos[] = {
        {{}, "Parâmetros insuficientes para esta operação.\rÉ obrigatório informar um período de venda ou de viagem."},
        {{.VendaInicial = Abril1}, "Período inválido para a data de venda."},
        {{.VendaInicial = Abril30, .VendaFinal = Abril1}, "Período inválido para a data de venda."},
        {{.VendaInicial = Abril1, .VendaFinal = Abril30, .ViagemInicial = Abril30, .ViagemFinal = Abril1},
         "Período inválido para a data de viagem."},
        {SoCom(Venda(), {}, {}), "É obrigatório informar pelo menos um tipo de passagem."},
    };
    // Erro gives no value when nothing is thrown, and that never equals a text, so a missing
    // refusal fails here as well.
    for (const auto& c : casos)
        EXPECT_EQ(Erro([&] { VerificarParametrosGratuitasParciais(c.p); }), QString::fromUtf8(c.erro));
}

TEST_F(Parciais, ColunasDerivadasESomas)
{
    // All tests on columns and sums below read this one unfiltered April result, eleven tickets.
    TResultadoGratuitasParciais r = CarregarGratuitasParciais(Conexao(), Venda());
    // Refers to the query owned by r, so it is valid only as long as r is.
    TKyZReadOnlyQuery& q = *r.Passagens;
    // Searches from the first row on each call and joins the named fields with bars, so the checks
    // can ask for tickets in any order. It leaves the cursor on the ticket it found.
    const auto linha = [&](int id, std::initializer_list<const char*> campos) {
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("Id")).AsInteger() == id) {
                QStringList l;
                for (const char* c : campos) {
                    const Field& f = q.FieldByName(QLatin1String(c));
                    // Money by its exact value, whatever the column's scale.
                    l << (QLatin1String(c).startsWith(QLatin1String("Tarifa")) ? f.AsCurrency().toString()
                                                                               : f.AsString());
                }
                return l.join(QLatin1Char('|'));
            }
        // An id that is not listed gives an empty string, which differs from every expected text
        // and so fails the check.
        return QString();
    };
    EXPECT_EQ(linha(1, {"PoderConcedente_Nome", "TipoBilhete_Descricao", "Linha_TipoTrecho", "Linha_Estadual",
                        "Origem_Nome", "Destino_Nome", "MesVenda", "AgenciaEmitente_Nome", "AgenciaEmitente_UF"}),
              QStringLiteral("DER-PR|Idoso gratuito|Estadual|00962 - CURITIBA X PONTA GROSSA|CURITIBA|PONTA GROSSA|"
                             "ABRIL|0961-CURITIBA|PR"));
    // Joinville is in SC, so the stretch is federal and the state line stays blank. The prefix
    // comes from the ticket's category 03, and the agent is found by the operator code 000643, not
    // by the shorter code 0643.
    EXPECT_EQ(linha(2, {"PoderConcedente_Nome", "TipoBilhete_Descricao", "Linha_TipoTrecho", "Linha_Estadual",
                        "Linha_Descricao", "Linha_Prefixo", "Empresa_Codigo", "Empresa_Nome", "AgenteEmitente_Nome"}),
              QStringLiteral("ANTT|Idoso melhor idade|Federal||00961 - CURITIBA X JOINVILLE|ANTT-961|09611|"
                             "VIACAO PARCIAL|CARLA AGENTE"));
    // Same type and fare as ticket 2; the empty Tipo is all that makes it partial and not "melhor
    // idade".
    EXPECT_EQ(linha(3, {"TipoBilhete_Descricao"}), QStringLiteral("Idoso parcial"));
    // No person of this name is registered, so there is no pass to take an institution from and no
    // document either.
    EXPECT_EQ(linha(6, {"Passe_Instituicao", "CPF"}), QStringLiteral("NÃO IDENTIFICADO|"));
    // The ignored institution's pass is passed over; the document comes from the person of that name.
    EXPECT_EQ(linha(7, {"Passe_Instituicao", "CPF"}), QStringLiteral("APAE|529.982.247-25"));
    // The area and department come from the courtesy authorisation linked to ticket 8. It travels
    // from 0963 to 0961, against the itinerary, so its full fare is the manual one for the way
    // back, 77.70, shown here without the trailing zero.
    EXPECT_EQ(linha(8, {"CEEM_Descricao", "Area_Descricao", "Departamento_Descricao", "TarifaPaga", "TarifaReal"}),
              QStringLiteral("61 - CELULA LESTE|DIRETORIA|IMPRENSA|0|77.7"));
    // 50 + 2 + 3 - 5 paid; 55 + 40 (the benefit discount before the plain one) + 5 in full.
    EXPECT_EQ(linha(10, {"TipoBilhete_Descricao", "CPF", "Passe_Instituicao", "TarifaPaga", "TarifaReal"}),
              QStringLiteral("Estudante parcial|111.444.777-35||50|100"));
    // The free tickets of the line's itinerary 0961-0963 (4, 6, 7, 12) take its manual fare forth.
    EXPECT_EQ(linha(4, {"TarifaPaga", "TarifaReal"}), QStringLiteral("0|88.8"));
    // The itinerary of the state line has no manual fare, so a free ticket on that stretch keeps a
    // full fare of zero.
    EXPECT_EQ(linha(1, {"TarifaReal"}), QStringLiteral("0"));
    // The twelve fixture tickets less the normal one.
    EXPECT_EQ(r.Quantidade, 11);
    // Tickets 2, 3, 5 and 10 are the ones paid for: 30 + 30 + 20 + 50 = 130.
    EXPECT_EQ(r.TotalPaga.toString(), QStringLiteral("130"));
    // The paid tickets count 30 + 30 + 20 + 100 = 180, the five free ones on the way forth, the
    // voucher included, 5 x 88.80 = 444, and the courtesy 77.70, which makes 701.70.
    EXPECT_EQ(r.TotalReal.toString(), QStringLiteral("701.7"));
    // The id is kept in the result for look-ups, as the helpers here use it, but is not shown to
    // the user.
    EXPECT_FALSE(q.FieldByName(QStringLiteral("Id")).Visible());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Passe_Instituicao")).Visible());
    EXPECT_EQ(q.FieldByName(QStringLiteral("TarifaReal")).DisplayLabel(), QStringLiteral("Tarifa real"));
    // The institution column belongs to the free pass, so it is hidden once that kind is not asked
    // for.
    P semPasse = Venda();
    semPasse.Gratuitas[std::size_t(TGratuita::PasseLivre)] = false;
    EXPECT_FALSE(CarregarGratuitasParciais(Conexao(), semPasse)
                     .Passagens->FieldByName(QStringLiteral("Passe_Instituicao"))
                     .Visible());
}

// The line's prefix of each ticket's category is the one the prefix function gives: the first
// prefix row of the category, its own prefix when it has no regulator's one, none for a category
// the line has no prefix of.
TEST_F(Parciais, PrefixoPorCategoria)
{
    // Added on top of the fixture, one row per rule. Category 05 has a prefix without the
    // regulator's one, so ticket 3 falls back to P-961-05. Category 03 gets a second row, 963,
    // which must lose to the earlier 961. Category 07 has no prefix at all, which leaves ticket 5
    // without one.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (962, '05')"),
        QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                       " (962, 961, 962)"),
        QStringLiteral("INSERT INTO PrefixoLinha (Id, Linha_Id, VeiculoPoderConcedente_Id, Prefixo, PrefixoANTT)"
                       " VALUES (962, 961, 962, 'P-961-05', NULL), (963, 961, 961, 'P-961-B', 'ANTT-961-B')"),
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Categ = '05' WHERE Id = 3"),
        QStringLiteral("UPDATE RoDaz.MVDQA50 SET Categ = '07' WHERE Id = 5"),
    });
    TResultadoGratuitasParciais r = CarregarGratuitasParciais(Conexao(), Venda());
    // Both lists are filled in the same pass, so they have the same tickets in the same order and
    // can be compared whole.
    QStringList lidos, funcao;
    for (r.Passagens->First(); !r.Passagens->Eof(); r.Passagens->Next()) {
        const int id = r.Passagens->FieldByName(QStringLiteral("Id")).AsInteger();
        lidos << QStringLiteral("%1=%2").arg(id).arg(
            r.Passagens->FieldByName(QStringLiteral("Linha_Prefixo")).AsString());
        // The function is asked once per ticket with the ticket's own line, category and sale
        // date. Where there is no prefix both sides give empty text, as in "5=".
        funcao << QStringLiteral("%1=%2").arg(id).arg(
            KyScalar(Conexao(),
                     QStringLiteral("SELECT Func_LinhaPrefixoANTT(CodLin, Categ, Venda) FROM RoDaz.MVDQA50"
                                    " WHERE Id = :Id"),
                     {{"Id", id}})
                .toString());
    }
    EXPECT_EQ(lidos, funcao);
    // Fixed values beside the comparison, since two lists that are empty or wrong in the same way
    // would also be equal. Ticket 2 keeps ANTT-961 although ANTT-961-B now exists for its
    // category.
    EXPECT_TRUE(lidos.contains(QStringLiteral("2=ANTT-961")));
    EXPECT_TRUE(lidos.contains(QStringLiteral("3=P-961-05")));
    EXPECT_TRUE(lidos.contains(QStringLiteral("5=")));
}

// The screen: an agency typed empties the list and disables its page, cleared enables it again; the
// result with its totals; the period refused on the parameters page.
TEST_F(Parciais, Tela)
{
    TFRelDemoPasGratuitasParciais* tela = ExibirRelDemoPasGratuitasParciais();
    ASSERT_NE(tela, nullptr);
    kyforms::Mensagens msgs;
    // Setting the page directly lets the refusal through to the caller, so it is caught with Erro
    // here.
    EXPECT_EQ(Erro([&] { tela->Assistente->setActivePage(tela->pagResultado); }),
              QStringLiteral("Parâmetros insuficientes para esta operação.\r"
                             "É obrigatório informar um período de venda ou de viagem."));
    EXPECT_NE(tela->Assistente->activePage(), tela->pagResultado);

    // One agency is put in the list so that its emptying, checked below, has something to remove.
    tela->cdsAgenciaEmitente->Append();
    tela->cdsAgenciaEmitente->FieldByName("Codigo").setText(QStringLiteral("962"));
    tela->cdsAgenciaEmitente->Post();
    tela->edtAgenciaEmitente_Codigo->setText(QStringLiteral("961"));
    // Setting the text is not enough; the name, the list and the page are checked only after
    // Validate. The typed 961 finds section 0961, so codes are padded to four digits, as the
    // refusal of 0969 further down also shows.
    tela->edtAgenciaEmitente_Codigo->Validate();
    EXPECT_EQ(tela->edtAgenciaEmitente_Nome->Text(), QStringLiteral("CURITIBA"));
    EXPECT_TRUE(tela->cdsAgenciaEmitente->IsEmpty());
    EXPECT_FALSE(tela->pagAgencias->isPageEnabled());
    tela->edtAgenciaEmitente_Codigo->setText(QString());
    tela->edtAgenciaEmitente_Codigo->Validate();
    EXPECT_TRUE(tela->pagAgencias->isPageEnabled());
    tela->edtAgenciaEmitente_Codigo->setText(QStringLiteral("969"));
    EXPECT_EQ(Erro([&] { tela->edtAgenciaEmitente_Codigo->Validate(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0969"));
    // The refused code is cleared before going on, so that no agency filter narrows the result;
    // ticket 3, sold at another agency than the rest, has to be counted.
    tela->edtAgenciaEmitente_Codigo->setText(QString());
    tela->edtAgenciaEmitente_Codigo->Validate();

    tela->edtVendaInicial->setDate(Abril1);
    tela->edtVendaFinal->setDate(Abril30);
    // With the box ticked the statement would keep the voucher alone instead of the eleven
    // tickets.
    tela->ckbNovaEmissao->setChecked(false);
    // The same page change that was refused above goes through now that a sale period is given.
    EXPECT_EQ(Erro([&] { tela->Assistente->setActivePage(tela->pagResultado); }), std::nullopt);
    kyforms::Processar();
    ASSERT_EQ(tela->Assistente->activePage(), tela->pagResultado);
    // The same count and sums as in the loader's own test, here as the screen writes them, with a
    // decimal comma and two places.
    EXPECT_EQ(tela->edtQuantidade->Text(), QStringLiteral("11"));
    EXPECT_EQ(tela->edtTotalPaga->Text(), QStringLiteral("130,00"));
    EXPECT_EQ(tela->edtTotalReal->Text(), QStringLiteral("701,70"));
    // Refreshing has to give the same eleven rows again, neither adding to the old ones nor losing
    // the parameters.
    tela->navAtualizarClick();
    EXPECT_EQ(tela->Resultado().Passagens->RecordCount(), 11);
}

} // namespace
} // namespace beneficiosParciais
