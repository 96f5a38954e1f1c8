// The confirmation's ticket lines on the private server: the totals and the fare rules of a line,
// the lines built from the confirmed seats (the holds verified and stamped, the texts, the key,
// the price by kind) and the lines of tickets already stored, with their refusals.

#include "../../engines/tests/engines_support.h"
#include "KyTestDescontos.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "LinhasPassagem.h"

#include <QAction>

#include <functional>
#include <optional>
#include <ostream>

// Money shown as its amount in failure messages (both test files of this area may share one
// batch, hence the guard).
#ifndef KY_CONFIRMACAO_PRINTTO_CURRENCY
#define KY_CONFIRMACAO_PRINTTO_CURRENCY
// Stays at global scope, ahead of the test namespaces, because GoogleTest finds PrintTo by
// argument-dependent lookup on Currency. Put inside confirmacaoLinhas it would no longer be found,
// and a failed EXPECT_EQ on money would print something less readable than the amount.
inline void PrintTo(const Currency& valor, std::ostream* os)
{
    *os << valor.toString().toStdString();
}
#endif

namespace confirmacaoLinhas {
namespace {

// The departure of line 00010 at 08:30 on 20/05/2024 from São Paulo 0001 to Curitiba 0002 (the fare
// network of the engine tests) with a manual fare of 100.00 (reference 120.00) for type 01, seats 5
// and 6 held by agent Z31 at agency 0002 (holds 900 and 901, not yet stamped by this system), the
// motives LAZER (1) and TRABALHO (2) and the manual form M1/A of company 00001 (100 to 200; 120 used,
// 121 not).
class LinhasTest : public VendaTest {
protected:
    // Builds the state that the tests start from and then change: database rows first, then the
    // user's rights, then the line dataset with its rules, and last the confirmation state and
    // context. GoogleTest makes a new fixture object for each test, so changes to these members do
    // not reach the next test.
    void SetUp() override
    {
        VendaTest::SetUp();
        QStringList sql = redeTarifas();
        sql << QStringLiteral(
            "INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
            " ValorIdaReferencial) VALUES (1, 1, 1, 100, 120)")
            << QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES"
                              " (1, 1, 'Ida', '08:30', 1)")
            << QStringLiteral(
                   "INSERT INTO HorarioItem (Id, Horario_Id, ComplementoRota_Id) VALUES (1, 1, 11), (2, 1, 13),"
                   " (3, 1, 14)")
            << QStringLiteral("INSERT INTO Vigencia (Id) VALUES (1)")
            << QStringLiteral(
                   "INSERT INTO HorarioItemDetalhe (HorarioItem_Id, Vigencia_Id) VALUES (1, 1), (2, 1), (3, 1)")
            << QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA90 (Id, Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona,"
                   " Reserva, Agencia, Agente, dGrav, cHoraGr) VALUES"
                   " (900, '00001', '00010', '2024-05-20', '08:30', '1', '0001', '0002', 5, 0, '0002', 'Z31',"
                   " CURRENT_DATE, CURRENT_TIME),"
                   " (901, '00001', '00010', '2024-05-20', '08:30', '1', '0001', '0002', 6, 0, '0002', 'Z31',"
                   " CURRENT_DATE, CURRENT_TIME)")
            << QStringLiteral("INSERT INTO ViagemMotivoTipo (Id, Codigo, Descricao) VALUES (2, 'T', 'TRABALHO'),"
                              " (1, 'L', 'LAZER')")
            << QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'M1')")
            << QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')")
            << QStringLiteral(
                   "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                   " (1, 'P1', 'Manual A', 'Impresso', 1, 10)")
            << QStringLiteral(
                   "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                   " NumeroFinal, Tipo, SubTipo) VALUES (1, 1, 1, 100, 200, 'Passagem', 'Normal')")
            << QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado) VALUES"
                              " (1, 120, 2, 1), (1, 121, 2, 0)")
            << QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (2, 'Normal')")
            << QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES"
                              " ('PrazoLimiteEmDiasParaAcessoTerceiroVencido', '0'), ('DigitarTarifaPassagem', 'S'),"
                              " ('DescontoLimiteManual', 'N')");
        exec(sql);
        // All three rights are granted here, so a refusal in a test comes from the data and not
        // from a missing right. The tests about rights take them away themselves.
        for (const char* acao :
             {"actMarcarPassagemVencida", "actMarcarPassagemNaoEmbarcada", "actDigitarTarifaPassagem"})
            direito(acao, true);

        // The fields have to exist before the rules are tied to them. The callback only counts,
        // which lets a test check how often the totals were shown without having a screen.
        CriarCamposPassagem(cds);
        LigarRegrasPassagem(cds, [this] { ++totaisMostrados; });
        // In this mode a line takes its key from the company, model, series and starting number
        // set below. VendaDeOutraEmpresaNumeraPelaReserva switches to ctVenda to get reservation
        // keys instead.
        estado.ConfirmarTipo = ctConfirmacao;
        estado.TipoBilhete = QStringLiteral("Normal");
        estado.Empresa_Codigo = QStringLiteral("00001");
        estado.Modelo = QStringLiteral("M1");
        estado.Serie = QStringLiteral("A");
        estado.Agencia_Codigo = QStringLiteral("0002");
        // A fixed sale date, ten days before the departure. The contract check depends on it:
        // 10/05/2024 lies after the end of contract C-1 and inside C-2. Stored tickets use the
        // database's current date instead, so the two can be told apart.
        estado.DataVenda = TDateTime::fromDate(2024, 5, 10);
        estado.ConsHorario_Agencia = QStringLiteral("0002");
        // Form 120 is marked used and 121 is not. Starting at 120 means that a ticket stored under
        // that number is taken as registered, while the same ticket under 121 gives a new line.
        // Further markings count on from here: the second one gets 121.
        contexto.BilheteInicial = 120;
    }

    // Grants or withdraws a right by enabling its action. The action is made visible on each call,
    // so that only `tem` decides; a test that needs a hidden action has to set it on the QAction
    // itself.
    void direito(const char* acao, bool tem)
    {
        QAction* a = dm.ActionList.Action(QLatin1String(acao));
        // ASSERT_NE returns from this helper only, which keeps the null pointer from being used.
        // The calling test goes on, with the failure recorded.
        ASSERT_NE(a, nullptr) << acao;
        a->setVisible(true);
        a->setEnabled(tem);
    }

    // A marking for the whole journey: boarding equals origin, landing equals destination, and the
    // trip leaves at the departure time of the line. Seat and hold must match the seeded rows, 5
    // with 900 and 6 with 901. Tests that need a partial stretch change the codes on the returned
    // copy.
    static TMarcacaoLinha marcacao(int poltrona, int semaforo)
    {
        TMarcacaoLinha m;
        m.Viagem_Id = 1;
        m.Linha_Codigo = QStringLiteral("00010");
        m.Sentido = QStringLiteral("Ida");
        m.Empresa_Codigo = QStringLiteral("00001");
        m.Categoria_Codigo = QStringLiteral("01");
        m.Origem_Codigo = m.Embarque_Codigo = QStringLiteral("0001");
        m.Destino_Codigo = m.Desembarque_Codigo = QStringLiteral("0002");
        m.DataHoraSaida = m.DataHoraViagem = TDateTime::fromDateTime(2024, 5, 20, 8, 30);
        m.Poltrona = poltrona;
        m.Semaforo_Id = semaforo;
        return m;
    }

    void montar(const std::vector<TMarcacaoLinha>& marcacoes,
                std::function<void(const TMarcacaoLinha&, TChaveLinha&)> chave = {})
    {
        // A new builder for each call, over the shared dataset, state and context. Calling montar
        // again in one test therefore shows that Montar replaces the lines left by the call
        // before.
        TMontagemLinhas montagem(cds, estado, contexto);
        montagem.OnChaveLinha = std::move(chave);
        montagem.Montar(marcacoes);
        // Reached only when Montar returns. After a refusal cpfEditavel still holds the answer of
        // the last successful call, so it says nothing about the refused lines.
        cpfEditavel = montagem.CPFEditavel();
    }

    // A ticket of M1/A stored under its padded key, from Curitiba's agency; `resto` changes it.
    void passagem(int numero, const QString& resto = QString())
    {
        // Model is padded to 10 characters, series to 5 and number to 10 digits, so 120 is stored
        // as 0000000120. Seat and trip are left out, which makes the ticket one not yet marked.
        // Toll 4 and ferry 0.50 are kept apart here and come back as one add-on of 4.50. The
        // document is a valid CPF, and motive 2 is TRABALHO.
        exec({QStringLiteral(
                  "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, CodOrig, CodDes, CodEmb,"
                  " Desemb, Venda, TipoBilh, Tarifa, Seguro, TaxaEmb, Pedagio, Balsa, NomePass, Fone, NumDoc,"
                  " OrgExp, MotViag, SitBilh) VALUES ('00001', '        M1', '    A', LPAD('%1', 10, '0'),"
                  " '00010', '0001', '0002', '0001', '0002', CURRENT_DATE, '07', 80, 1.20, 3, 4, 0.50,"
                  " 'ANA PAULA', '41999998888', '529.982.247-25', 'RG', 2, 'N')")
                  .arg(numero)});
        // `resto` goes into the SET clause as it is, so it must be valid SQL assignments with
        // their own quotes. It is put in before the number, and QString::arg fills the lowest
        // marker left: a %1 inside `resto` would take the ticket number in place of the WHERE
        // clause.
        if (!resto.isEmpty())
            exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET %1 WHERE Bilhete = LPAD('%2', 10, '0')")
                      .arg(resto)
                      .arg(numero)});
    }

    Currency valor(const char* campo) const { return cds.FieldByName(campo).AsCurrency(); }
    QString texto(const char* campo) const { return cds.FieldByName(campo).AsString(); }

    // A line of the given amounts, in edit, without the database.
    void linha(const char* tarifa, const char* recurso = "0", const char* efetivo = "0", const char* autorizado = "0",
               const char* limite = "0", const char* seguro = "0", const char* taxa = "0", const char* adicional = "0")
    {
        // A call leaves its record in edit for the test to work on. Cancelling the one from the
        // previous case keeps table-driven tests on a single line instead of piling up records.
        if (cds.IsEditing())
            cds.Cancel();
        cds.Append();
        // TarifaPadrao gets the same amount as TarifaTela, so a line starts out as one whose fare
        // was not altered. A test that wants an altered fare has to write TarifaTela afterwards.
        const std::pair<const char*, const char*> valores[] = {{"TarifaTela", tarifa},
                                                               {"TarifaPadrao", tarifa},
                                                               {"DescontoRecurso", recurso},
                                                               {"DescontoEfetivo", efetivo},
                                                               {"DescontoAutorizado", autorizado},
                                                               {"DescontoLimite", limite},
                                                               {"Seguro", seguro},
                                                               {"TaxaEmbarque", taxa},
                                                               {"Adicional", adicional}};
        for (const auto& [campo, v] : valores)
            cds.FieldByName(campo).setAsCurrency(reais(v));
        // These defaults make the line a new ticket, the kind that VerificarLinhaPassagem holds to
        // a valid contract and a positive fare. The date is the same as estado.DataVenda.
        cds.FieldByName("Registrada").setAsBoolean(false);
        cds.FieldByName("DataVenda").setAsDateTime(TDateTime::fromDate(2024, 5, 10));
    }

    TKyClientDataSet cds;
    TEstadoConfirmacao estado;
    TContextoLinhas contexto;
    // One entry for each line, in the order of the markings: true where the passenger's CPF may
    // still be typed, false where it came from a stored ticket or a courtesy authorisation.
    std::vector<bool> cpfEditavel;
    // Raised by the callback given to LigarRegrasPassagem. Compare it with a value taken just
    // before the action under test, since preparing a line may raise it too.
    int totaisMostrados = 0;
};

// Reads only what CriarCamposPassagem set up, so no record is needed. The expected values are
// written out here, and a change to a label, width or format has to be made in both places.
TEST_F(LinhasTest, OsCamposTrazemRotulosLargurasEFormatosDaTela)
{
    struct Caso {
        const char* campo;
        const char* rotulo;
        int largura;
        const char* formato;
    };
    const Caso casos[] = {
        {"Bilhete_Numero", "Bilhete", 8, ""},
        {"DataVenda", "Data da venda", 10, ""},
        {"Poltrona", "Poltrona", 2, "00"},
        {"Passageiro_Nome", "Nome do passageiro", 30, ""},
        {"Passageiro_RG", "Número do documento", 15, ""},
        {"TarifaTela", "TarifaTela", 8, "#,##0.00"},
        {"DescontoAutorizado", "Desc. autorizado", 8, "#,##0.00"},
        {"TaxaEmbarque", "Taxa emb.", 8, "#,##0.00"},
        {"Adicional", "Adicionais", 8, "#,##0.00"},
        {"DataHoraSaida", "Saída", 10, "dd/mm/yyyy hh:nn"},
        {"DataHoraViagem", "Viagem", 10, "dd/mm/yyyy hh:nn"},
    };
    for (const Caso& c : casos) {
        const Field& f = cds.FieldByName(c.campo);
        // Labels hold accented letters, so they are decoded as UTF-8. fromLatin1 would turn each
        // accented letter into two wrong ones and the comparison would fail.
        EXPECT_EQ(f.DisplayLabel(), QString::fromUtf8(c.rotulo)) << c.campo;
        EXPECT_EQ(f.DisplayWidth(), c.largura) << c.campo;
        EXPECT_EQ(f.DisplayFormat(), QString::fromUtf8(c.formato)) << c.campo;
    }
    EXPECT_EQ(cds.FieldByName("Linha_Descricao").Size(), 65);
    EXPECT_EQ(cds.FieldByName("TarifaGravar").DataType(), ftCurrency);
    EXPECT_TRUE(cds.FieldByName("DescontoLimite").Required());
    EXPECT_FALSE(cds.FieldByName("Passageiro_Nome").Required()) << "required only on the ticket pages";
}

// The net fare is the fare less the four discounts, and the total adds insurance, boarding fee and
// add-ons. In the first case 100.00 - 10.00 - 5.00 - 0 - 2.50 = 82.50, and 82.50 + 1.20 + 3.00 =
// 86.70. Discounts above the fare are not cut off at zero: 10.00 - 12.00 = -2.00, and with the fee
// of 1.00 the total is -1.00.
TEST_F(LinhasTest, TotaisDaLinhaEmTabela)
{
    struct Caso {
        const char* nome;
        const char* tarifa;
        const char* recurso;
        const char* efetivo;
        const char* autorizado;
        const char* limite;
        const char* seguro;
        const char* taxa;
        const char* adicional;
        const char* liquida;
        const char* total;
    };
    const Caso casos[] = {
        {"exemplo", "100.00", "10.00", "5.00", "0", "2.50", "1.20", "3.00", "0", "82.50", "86.70"},
        {"com adicional e autorizado", "57.05", "0", "5.71", "4.00", "0", "2.50", "5.50", "7.50", "47.34", "62.84"},
        {"gratuidade", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"descontos acima da tarifa", "10.00", "8.00", "4.00", "0", "0", "0", "1.00", "0", "-2.00", "-1.00"},
    };
    for (const Caso& c : casos) {
        linha(c.tarifa, c.recurso, c.efetivo, c.autorizado, c.limite, c.seguro, c.taxa, c.adicional);
        linhasPassagem::CalcularTotais(cds);
        EXPECT_EQ(valor("TarifaLiquida"), reais(c.liquida)) << c.nome;
        EXPECT_EQ(valor("Total"), reais(c.total)) << c.nome;
    }
}

// Typing goes through setText, as from the screen, and so through the rules attached in SetUp. A
// fare that differs after rounding clears the discounts, since they belonged to the old fare; the
// same fare leaves them alone.
TEST_F(LinhasTest, TarifaDigitadaArredondaZeraOsDescontosEValeParaGravar)
{
    struct Caso {
        const char* nome;
        const char* digitado;
        const char* tarifa;
        const char* recurso; // the discounts after the typing
        const char* total;
    };
    // The fare on the line is 100.00 with fees of 4.20. Typing 95,00 clears the discounts, so the
    // total is 95.00 + 4.20 = 99.20. Typing 99,995 rounds to 100.00 before it is compared with the
    // old fare, so it counts as unchanged and the total stays at 86.70. 94,994 rounds down to
    // 94.99 and gives 99.19.
    const Caso casos[] = {
        {"outra tarifa", "95,00", "95.00", "0", "99.20"},
        {"a mesma tarifa mantém os descontos", "100,00", "100.00", "10.00", "86.70"},
        {"arredonda para cima na metade", "99,995", "100.00", "10.00", "86.70"},
        {"arredonda para baixo", "94,994", "94.99", "0", "99.19"},
    };
    for (const Caso& c : casos) {
        linha("100.00", "10.00", "5.00", "0", "2.50", "1.20", "3.00");
        // Taken after linha, so anything counted while the line was being filled stays out. The
        // check below then asks for exactly one showing per typing, although the rule writes
        // several fields, and also when the fare did not change.
        const int antes = totaisMostrados;
        cds.FieldByName("TarifaTela").setText(QString::fromUtf8(c.digitado));
        EXPECT_EQ(valor("TarifaTela"), reais(c.tarifa)) << c.nome;
        EXPECT_EQ(valor("TarifaGravar"), reais(c.tarifa)) << c.nome;
        EXPECT_EQ(valor("DescontoRecurso"), reais(c.recurso)) << c.nome;
        // The three discounts that start above zero must be cleared or kept together. The expected
        // resource discount tells which, and the loop holds the other two to the same answer. The
        // authorised discount starts at zero here, so it is not part of the check.
        const bool zerados = reais(c.recurso) == Currency();
        for (const char* d : {"DescontoEfetivo", "DescontoLimite"})
            EXPECT_EQ(valor(d) == Currency(), zerados) << c.nome << " " << d;
        EXPECT_EQ(valor("Total"), reais(c.total)) << c.nome;
        EXPECT_EQ(totaisMostrados, antes + 1) << c.nome;
    }
    // Text that is no number must raise an error. erroDe gives back the message of the exception,
    // or an empty string when nothing was thrown, so a non-empty result is enough here.
    EXPECT_NE(erroDe([&] { cds.FieldByName("TarifaTela").setText(QStringLiteral("abc")); }), QString());

    linha("100.00", "10.00", "5.00", "0", "0", "1.20", "3.00");
    // Unlike a typed fare, a typed limit discount keeps the other discounts and only brings the
    // totals up to date: 100.00 - 10.00 - 5.00 - 2.50 = 82.50, plus 4.20 of fees = 86.70.
    cds.FieldByName("DescontoLimite").setText(QStringLiteral("2,50"));
    EXPECT_EQ(valor("TarifaLiquida"), reais("82.50"));
    EXPECT_EQ(valor("Total"), reais("86.70"));
}

// The fare is read-only without the permission to type it, on a registered line, and for the
// part-fare elderly and courtesy types. The limit discount needs more: a writable fare, its own
// permission, a fare still equal to TarifaPadrao and no authorised discount. The second case shows
// that podeLimite alone is not enough.
TEST_F(LinhasTest, CamposDeTarifaHabilitadosPorLinhaTipoEPermissao)
{
    struct Caso {
        const char* nome;
        const char* tipoBilhete;
        bool registrada;
        const char* tarifa; // over a TarifaPadrao of 100.00
        const char* autorizado;
        bool podeDigitar;
        bool podeLimite;
        bool somenteLeitura;
        bool limiteEditavel;
    };
    const Caso casos[] = {
        {"tudo permitido", "Normal", false, "100.00", "0", true, true, false, true},
        {"sem digitar tarifa", "Normal", false, "100.00", "0", false, true, true, false},
        {"linha registrada", "Normal", true, "100.00", "0", true, true, true, false},
        {"idoso", "Idoso parcial", false, "100.00", "0", true, true, true, false},
        {"cortesia", "cortesia", false, "100.00", "0", true, true, true, false},
        {"tarifa alterada", "Normal", false, "95.00", "0", true, true, false, false},
        {"desconto autorizado", "Normal", false, "100.00", "1.00", true, true, false, false},
        {"sem limite manual", "Normal", false, "100.00", "0", true, false, false, false},
    };
    for (const Caso& c : casos) {
        linha("100.00", "0", "0", c.autorizado);
        // Written after linha, which set TarifaTela and TarifaPadrao to the same 100.00. With
        // 95.00 here the two differ, and that is how an altered fare is recognised: it can still
        // be typed, but the limit discount is closed.
        cds.FieldByName("TarifaTela").setAsCurrency(reais(c.tarifa));
        cds.FieldByName("Registrada").setAsBoolean(c.registrada);
        estado.TipoBilhete = QString::fromUtf8(c.tipoBilhete);
        const TCamposTarifa r = HabilitarCamposTarifa(cds, estado, c.podeDigitar, c.podeLimite);
        EXPECT_EQ(r.TarifaSomenteLeitura, c.somenteLeitura) << c.nome;
        EXPECT_EQ(r.DescontoLimiteEditavel, c.limiteEditavel) << c.nome;
    }
}

// For the whole journey the display follows TarifaTipo; when the landing is not the destination it
// follows RecursoTipo. An empty type gives no display at all, and the other type is not used in
// its place.
TEST_F(LinhasTest, TarifaPromocionalPeloTipoDaTarifaOuDoRecurso)
{
    struct Caso {
        const char* nome;
        const char* desembarque; // the journey ends at 0002
        const char* tarifaTipo;
        const char* recursoTipo;
        std::optional<TExibicaoTarifa> esperado;
    };
    // Both displays share the first flag and have the other two swapped, so mixing up net and full
    // fare cannot pass the comparison.
    const TExibicaoTarifa liquida{true, false, true};
    const TExibicaoTarifa cheia{true, true, false};
    // In each case the field that must be ignored holds a type that would give another answer.
    // Reading the wrong one therefore fails, also in the cases without a type, where the other
    // field is filled.
    const Caso casos[] = {
        {"trecho inteiro líquida", "0002", "Líquida", "Cheia", liquida},
        {"trecho inteiro cheia", "0002", "Cheia", "Líquida", cheia},
        {"trecho inteiro sem tipo", "0002", "", "Líquida", std::nullopt},
        {"recurso cheia", "0004", "Líquida", "Cheia", cheia},
        {"recurso líquida", "0004", "Cheia", "Líquida", liquida},
        {"recurso sem tipo", "0004", "Líquida", "", std::nullopt},
    };
    for (const Caso& c : casos) {
        linha("100.00");
        for (const char* campo : {"Origem_Codigo", "Embarque_Codigo"})
            cds.FieldByName(campo).setAsString(QStringLiteral("0001"));
        cds.FieldByName("Destino_Codigo").setAsString(QStringLiteral("0002"));
        cds.FieldByName("Desembarque_Codigo").setAsString(QString::fromLatin1(c.desembarque));
        cds.FieldByName("TarifaTipo").setAsString(QString::fromUtf8(c.tarifaTipo));
        cds.FieldByName("RecursoTipo").setAsString(QString::fromUtf8(c.recursoTipo));
        EXPECT_EQ(ExibirTarifaPromocional(cds), c.esperado) << c.nome;
    }
}

// Two checks before a line is stored: the agency needs a contract valid on the sale date, and the
// fare must be positive once rounded. A registered ticket passes the contract check, as it was
// already sold.
TEST_F(LinhasTest, AntesDeGravarContratoDaAgenciaETarifaPositiva)
{
    const QString semContrato = QStringLiteral("Não existe contrato vigente em 10/05/2024 para o seccionamento 0002.");
    const QString invalido = QStringLiteral("Valor inválido no campo 'TarifaTela'");
    // An agency with no contract at all is not held to one: give it one that ended before the sale.
    exec(
        {QStringLiteral("INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao)"
                        " VALUES (2, 'C-1', '2023-01-01', '2024-04-30', 'Ativo')")});
    linha("100.00");
    EXPECT_EQ(erroDe([&] { VerificarLinhaPassagem(cds, estado, false); }), semContrato);
    cds.FieldByName("Registrada").setAsBoolean(true);
    EXPECT_EQ(erroDe([&] { VerificarLinhaPassagem(cds, estado, false); }), QString()) << "a stored ticket";

    // C-2 runs from 01/05 to 31/12/2024 and so covers the sale on 10/05. From here on the contract
    // check passes, and the cases below depend on the fare alone.
    exec(
        {QStringLiteral("INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao)"
                        " VALUES (2, 'C-2', '2024-05-01', '2024-12-31', 'Ativo')")});
    struct Caso {
        const char* nome;
        const char* tarifa;
        const char* tipoBilhete;
        bool requisitada;
        QString erro;
        const char* depois;
    };
    // The fare is rounded to cents in the field first and checked afterwards. 99.9951 becomes
    // 100.00, and 0.004 becomes 0 and is refused with the zero left in the field. Military and
    // free elderly tickets may be zero. A requisitioned one skips both steps, so 0.004 stays as it
    // was.
    const Caso casos[] = {
        {"tarifa positiva arredondada", "99.9951", "Normal", false, QString(), "100.00"},
        {"tarifa zero", "0", "Normal", false, invalido, "0"},
        {"tarifa negativa", "-1.00", "Normal", false, invalido, "-1.00"},
        {"meio centavo arredonda a zero", "0.004", "Normal", false, invalido, "0"},
        {"militar sem sequência", "0", "Militar", false, QString(), "0"},
        {"idoso gratuito sem sequência", "0", "Idoso gratuito", false, QString(), "0"},
        {"requisitada não arredonda nem recusa", "0.004", "Normal", true, QString(), "0.004"},
    };
    for (const Caso& c : casos) {
        linha(c.tarifa);
        estado.TipoBilhete = QString::fromUtf8(c.tipoBilhete);
        EXPECT_EQ(erroDe([&] { VerificarLinhaPassagem(cds, estado, c.requisitada); }), c.erro) << c.nome;
        EXPECT_EQ(valor("TarifaTela"), reais(c.depois)) << c.nome;
    }
}

// Typing the fare takes both the parameter and the right, with the action visible and enabled. The
// limit discount hangs on its parameter alone, which may be S or Sim: in the hidden-right case it
// stays allowed while typing is not.
TEST_F(LinhasTest, PermissaoDeDigitarTarifaEDescontoLimite)
{
    struct Caso {
        const char* nome;
        const char* digitar;
        const char* limite;
        bool acaoVisivel;
        bool acaoHabilitada;
        bool podeDigitar;
        bool podeLimite;
    };
    const Caso casos[] = {
        {"ambos", "S", "Sim", true, true, true, true},
        {"parâmetro não", "N", "N", true, true, false, false},
        {"direito oculto", "S", "S", false, true, false, true},
        {"sem o direito", "S", "N", true, false, false, false},
    };
    // Parameters and action change between calls in the same test, so PermissaoTarifa has to work
    // from their present values. An answer kept from an earlier call would fail the next case.
    for (const Caso& c : casos) {
        exec({QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'DigitarTarifaPassagem'")
                  .arg(QLatin1String(c.digitar)),
              QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'DescontoLimiteManual'")
                  .arg(QLatin1String(c.limite))});
        QAction* a = dm.ActionList.Action(QStringLiteral("actDigitarTarifaPassagem"));
        // Set directly and not through direito, which would make the action visible again and
        // spoil the hidden case.
        a->setVisible(c.acaoVisivel);
        a->setEnabled(c.acaoHabilitada);
        const TPermissaoTarifa p = PermissaoTarifa(QStringLiteral("0002"));
        EXPECT_EQ(p.PodeDigitarTarifa, c.podeDigitar) << c.nome;
        EXPECT_EQ(p.PodeDescontoLimite, c.podeLimite) << c.nome;
    }
}

TEST_F(LinhasTest, UmaLinhaPorPoltronaNaOrdemComOsSemaforosCarimbados)
{
    // Starts at -1 so that a callback that is not made shows up as a failure: the expected count
    // is 0, which an untouched zero would meet by accident.
    int linhasAoCarimbar = -1;
    QStringList chaves;
    TMontagemLinhas montagem(cds, estado, contexto);
    // When this is called both holds must already be stamped and no line may exist. The stamping
    // thus covers all the markings before the first line is built, rather than going seat by seat.
    montagem.OnSemaforosAtualizados = [&] {
        linhasAoCarimbar = cds.RecordCount();
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90 WHERE Sistema = 'QBX'")), 2);
    };
    // Called with the marking and its key, after the number was worked out. The key comes by
    // non-const reference, so a handler could change it; this one only writes it down to show the
    // order.
    montagem.OnChaveLinha = [&](const TMarcacaoLinha& m, TChaveLinha& chave) {
        chaves << QStringLiteral("%1/%2/%3/%4 %5")
                      .arg(chave.Empresa, chave.Modelo, chave.Serie)
                      .arg(chave.Numero)
                      .arg(m.Poltrona);
    };
    // Seat 6 is given before seat 5 on purpose. Were the lines sorted by seat, ticket 120 would go
    // to seat 5 and the checks below would fail.
    montagem.Montar({marcacao(6, 901), marcacao(5, 900)});

    EXPECT_EQ(linhasAoCarimbar, 0);
    EXPECT_EQ(chaves, QStringList({QStringLiteral("00001/M1/A/120 6"), QStringLiteral("00001/M1/A/121 5")}))
        << "the markings as given; the numbers run in that order";
    ASSERT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(cds.FieldByName("Poltrona").AsInteger(), 6);
    EXPECT_EQ(texto("Linha_Descricao"), QStringLiteral("00010 - Rodoviária Tietê x Rodoviária Curitiba"));
    EXPECT_EQ(texto("Origem_Nome"), QStringLiteral("0001 - Rodoviária Tietê"));
    EXPECT_EQ(texto("Desembarque_Nome"), QStringLiteral("0002 - Rodoviária Curitiba"));
    EXPECT_EQ(texto("Prefixo"), QStringLiteral("10-01"));
    // The motives were inserted with TRABALHO (2) ahead of LAZER (1), so taking the first row
    // stored would give the wrong default.
    EXPECT_EQ(texto("MotivoViagem"), QStringLiteral("LAZER")) << "the motive of the lowest id";
    EXPECT_EQ(texto("Sentido"), QStringLiteral("Ida"));
    EXPECT_EQ(texto("Categoria_Codigo"), QStringLiteral("01"));
    EXPECT_EQ(cds.FieldByName("DataHoraViagem").AsDateTime(), TDateTime::fromDateTime(2024, 5, 20, 8, 30));
    EXPECT_EQ(cds.FieldByName("Semaforo_Id").AsInteger(), 901);
    EXPECT_EQ(texto("Bilhete_Empresa") + texto("Bilhete_Modelo") + texto("Bilhete_Serie"), QStringLiteral("00001M1A"));
    EXPECT_EQ(cds.FieldByName("Bilhete_Numero").AsInteger(), 120);
    EXPECT_FALSE(cds.FieldByName("Registrada").AsBoolean());
    cds.Next();
    EXPECT_EQ(cds.FieldByName("Bilhete_Numero").AsInteger(), 121);
    EXPECT_EQ(cds.FieldByName("Semaforo_Id").AsInteger(), 900);
    EXPECT_EQ(montagem.CPFEditavel(), std::vector<bool>({true, true}));

    // A seat sold meanwhile stops the lines before any is built.
    exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic,"
                         " Sentido, CodEmb, Desemb, Viagem, HorPart, Poltrona, TipoBilh, SitBilh) VALUES ('00001',"
                         " '00001', '       BPR', '    1', '0000000777', '00010', '2024-05-20', '08:30', '1', '0001',"
                         " '0002', '2024-05-20', '08:30', '06', '01', 'N')")});
    // Ticket 777 now holds seat 6 on the same trip. Seat 5 comes first and is still free, yet it
    // gets no line either, because the seats are verified before the building starts. The two
    // lines of the earlier call are gone as well, so a refusal leaves the dataset empty.
    EXPECT_NE(erroDe([&] { montar({marcacao(5, 900), marcacao(6, 901)}); }), QString());
    EXPECT_EQ(cds.RecordCount(), 0);
}

// MarcacoesNovas keeps the markings of type Nova, whatever the case of the letters, and returns
// them by seat. From seats 9, 3, 4 and 7 only 9 (Nova) and 4 (NOVA) remain, and they come back as
// 4 and 9.
TEST_F(LinhasTest, MarcacoesNovasDoMapaPorPoltrona)
{
    TKyClientDataSet marcacoes;
    marcacoes.Criar({{"Viagem_Id", ftInteger},
                     {"TipoMarcacao", ftString, 10},
                     {"Linha_Codigo", ftString, 5},
                     {"Sentido", ftString, 5},
                     {"Empresa_Codigo", ftString, 5},
                     {"Categoria_Codigo", ftString, 2},
                     {"Origem_Codigo", ftString, 4},
                     {"Destino_Codigo", ftString, 4},
                     {"Embarque_Codigo", ftString, 4},
                     {"Desembarque_Codigo", ftString, 4},
                     {"DataHoraSaida", ftDateTime},
                     {"DataHoraViagem", ftDateTime},
                     {"Poltrona", ftInteger},
                     {"Semaforo_Id", ftInteger}});
    const std::pair<int, const char*> linhas[] = {{9, "Nova"}, {3, "Vendida"}, {4, "NOVA"}, {7, "Reserva"}};
    for (const auto& [poltrona, tipo] : linhas) {
        marcacoes.Append();
        marcacoes.FieldByName("Poltrona").setAsInteger(poltrona);
        marcacoes.FieldByName("TipoMarcacao").setAsString(QString::fromLatin1(tipo));
        // The hold is tied to the seat, 4 giving 400, so the check shows that a returned marking
        // carries the data of its own record after the reordering.
        marcacoes.FieldByName("Semaforo_Id").setAsInteger(poltrona * 100);
        marcacoes.FieldByName("Embarque_Codigo").setAsString(QStringLiteral("0004"));
        marcacoes.Post();
    }
    // The cursor is parked on a record that is not a new marking and is neither first nor last.
    // Had the function left it where its own reading ended, the check of RecNo would notice.
    marcacoes.setRecNo(2);
    const std::vector<TMarcacaoLinha> r = MarcacoesNovas(marcacoes);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Poltrona, 4);
    EXPECT_EQ(r[0].Semaforo_Id, 400);
    EXPECT_EQ(r[0].Embarque_Codigo, QStringLiteral("0004"));
    EXPECT_EQ(r[1].Poltrona, 9);
    EXPECT_EQ(marcacoes.RecNo(), 2) << "the cursor stays";
}

TEST_F(LinhasTest, PrecoDaLinhaNovaPorTipo)
{
    // A 10 % effective rule on the full fare of line 00010.
    exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)"
                         " VALUES ('PROMO', 10, 'Efetivo', 1, 'Cheia', 'PROMOCAO')"),
          QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) SELECT MAX(Id), 1 FROM Desconto")});
    KyFrequenciaVendaDescontos();
    struct Caso {
        const char* nome;
        std::function<void(TEstadoConfirmacao&, TContextoLinhas&)> preparar;
        const char* tarifa;
        const char* efetivo;
        bool taxas;
    };
    // Only the plain ticket takes the 10 % rule: 100.00 gives 10.00. Free types cost 0, and the
    // half fares are taken from the reference, 120.00 / 2 = 60.00. A contract without a stretch
    // ignores its 150.00 and discounts the timetable fare: 100.00 less 12.5 % = 87.50. With a
    // contract the PROMO rule gives nothing, even when the contract has no discount.
    const Caso casos[] = {
        {"normal", [](auto&, auto&) {}, "100.00", "10.00", true},
        {"sem taxa, seguro e adicional",
         [](auto&, auto& c) { c.TemTaxaEmbarque = c.TemSeguro = c.TemAdicional = false; }, "100.00", "10.00", false},
        {"militar sem sequência", [](auto& e, auto&) { e.TipoBilhete = QStringLiteral("Militar"); }, "0", "0", true},
        {"idoso gratuito sem sequência", [](auto& e, auto&) { e.TipoAtendimento = ctIdosoGratuito; }, "0", "0", true},
        {"jovem gratuito sem sequência", [](auto& e, auto&) { e.TipoBilhete = QStringLiteral("Jovem"); }, "0", "0",
         true},
        {"jovem parcial: metade da referencial",
         [](auto& e, auto&) {
             // The type alone means the free ticket, as in the case before; this flag turns it
             // into the half fare.
             e.TipoBilhete = QStringLiteral("Jovem");
             e.TipoBilheteJovemParcial = true;
         },
         "60.00", "0", true},
        {"idoso parcial: metade da referencial",
         [](auto& e, auto&) { e.TipoBilhete = QStringLiteral("Idoso parcial"); }, "60.00", "0", true},
        {"contrato com trecho e valor",
         [](auto& e, auto&) {
             // The contract's own value counts only when its stretch is filled in. That value
             // includes insurance and add-ons, which are taken off before the discount because the
             // line charges them separately; the boarding fee of 7.70 is not taken off.
             e.Contrato.Id = 7;
             e.Contrato.Origem_Codigo = QStringLiteral("0001");
             e.Contrato.Destino_Codigo = QStringLiteral("0002");
             e.Contrato.Itinerario_Valor = reais("150.00");
             e.Contrato.Desconto = reais("12.5");
         },
         "110.16", "0", true}, // 150.00 - 3.20 - 20.90 = 125.90, less 15.7375 rounded to 15.74
        {"contrato sem trecho: a tarifa do horário",
         [](auto& e, auto&) {
             e.Contrato.Id = 7;
             e.Contrato.Itinerario_Valor = reais("150.00");
             e.Contrato.Desconto = reais("12.5");
         },
         "87.50", "0", true},
        {"contrato sem desconto", [](auto& e, auto&) { e.Contrato.Id = 7; }, "100.00", "0", true},
    };
    // Cases change the state and context in place. Restoring both from these copies keeps, for
    // example, a contract or a switched-off fee from reaching the next case.
    const TEstadoConfirmacao estadoBase = estado;
    const TContextoLinhas contextoBase = contexto;
    for (const Caso& c : casos) {
        estado = estadoBase;
        contexto = contextoBase;
        c.preparar(estado, contexto);
        // The same hold is used in each case, so from the second one on it already carries this
        // system's stamp. Montar has to accept that and must not treat its own stamp as someone
        // else's.
        const QString erro = erroDe([&] { montar({marcacao(5, 900)}); });
        // Ends the test on an error, since the dataset would have no line and the checks below
        // would compare empty fields.
        ASSERT_EQ(erro, QString()) << c.nome;
        EXPECT_EQ(valor("TarifaTela"), reais(c.tarifa)) << c.nome;
        EXPECT_EQ(valor("TarifaGravar"), reais(c.tarifa)) << c.nome;
        EXPECT_EQ(valor("TarifaPadrao"), reais(c.tarifa)) << c.nome;
        EXPECT_EQ(valor("DescontoEfetivo"), reais(c.efetivo)) << c.nome;
        EXPECT_EQ(valor("DescontoRecurso"), Currency()) << c.nome;
        EXPECT_EQ(valor("DescontoAutorizado"), Currency()) << c.nome;
        EXPECT_EQ(valor("DescontoLimite"), Currency()) << c.nome;
        // The stretch's insurance, boarding fee and add-ons (7.50 and the two toll plazas).
        EXPECT_EQ(valor("Seguro"), c.taxas ? reais("3.20") : Currency()) << c.nome;
        EXPECT_EQ(valor("TaxaEmbarque"), c.taxas ? reais("7.70") : Currency()) << c.nome;
        EXPECT_EQ(valor("Adicional"), c.taxas ? reais("20.90") : Currency()) << c.nome;
        // 3.20 + 7.70 + 20.90 = 31.80. The fees do not depend on the fare: the plain ticket totals
        // 100.00 - 10.00 + 31.80 = 121.80, and a free one still totals 31.80.
        const Currency taxas = c.taxas ? reais("31.80") : Currency();
        EXPECT_EQ(valor("TarifaLiquida"), reais(c.tarifa) - reais(c.efetivo)) << c.nome;
        EXPECT_EQ(valor("Total"), reais(c.tarifa) - reais(c.efetivo) + taxas) << c.nome;
        EXPECT_EQ(valor("TarifaReal"), reais("100.00")) << c.nome << ": the fare before any calculation";
        EXPECT_EQ(texto("TarifaTipo"), QStringLiteral("Cheia")) << c.nome;
        EXPECT_EQ(cds.FieldByName("DataVenda").AsDateTime(), TDateTime::fromDate(2024, 5, 10)) << c.nome;
    }
}

TEST_F(LinhasTest, VendaDeOutraEmpresaNumeraPelaReserva)
{
    // Changes the key of the lines: model RESERVA and series 99999 replace M1/A, and the ticket
    // number is no longer checked against BilheteInicial.
    estado.ConfirmarTipo = ctVenda;
    montar({marcacao(5, 900), marcacao(6, 901)});
    ASSERT_EQ(cds.RecordCount(), 2);
    EXPECT_EQ(texto("Bilhete_Empresa"), QStringLiteral("00001"));
    EXPECT_EQ(texto("Bilhete_Modelo"), QStringLiteral("RESERVA"));
    EXPECT_EQ(texto("Bilhete_Serie"), QStringLiteral("99999"));
    // The test does not rely on a certain first number, only on its being above zero. What it does
    // fix is that the second line of the same company gets the next one.
    const int primeiro = cds.FieldByName("Bilhete_Numero").AsInteger();
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(valor("DescontoAutorizado"), Currency());
    cds.Next();
    EXPECT_EQ(cds.FieldByName("Bilhete_Numero").AsInteger(), primeiro + 1) << "the same company counts on";
}

// Form 120 is used and a ticket is stored under it, so the line is filled from that ticket and not
// priced anew. The discount items are found by the unpadded model and series, unlike the ticket
// row itself. The authorised 9 belongs to ticket 121 and must not show up here.
TEST_F(LinhasTest, PassagemRegistradaComCPFNoDocumento)
{
    passagem(120);
    exec({QStringLiteral("INSERT INTO RoDaz.Desconto (Id) VALUES (1)"),
          QStringLiteral(
              "INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto)"
              " VALUES (1, '00001', 'M1', 'A', '0000000120', 'Recurso', 5),"
              " (1, '00001', 'M1', 'A', '0000000120', 'Efetivo', 2),"
              " (1, '00001', 'M1', 'A', '0000000120', 'Limite', 1.5),"
              " (1, '00001', 'M1', 'A', '0000000121', 'Autorizado', 9)")});
    montar({marcacao(5, 900)});
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_TRUE(cds.FieldByName("Registrada").AsBoolean());
    EXPECT_EQ(cpfEditavel, std::vector<bool>({false}));
    // The stored document is a valid CPF, so it goes to the CPF field and the RG field stays null.
    // The document type is kept all the same.
    EXPECT_EQ(texto("Passageiro_CPF"), QStringLiteral("529.982.247-25"));
    EXPECT_TRUE(cds.FieldByName("Passageiro_RG").IsNull());
    EXPECT_EQ(texto("Passageiro_OrgaoExp"), QStringLiteral("RG"));
    EXPECT_EQ(texto("Passageiro_Nome"), QStringLiteral("ANA PAULA"));
    EXPECT_EQ(texto("Passageiro_Telefone"), QStringLiteral("41999998888"));
    EXPECT_EQ(texto("MotivoViagem"), QStringLiteral("TRABALHO"));
    // The date comes from the stored ticket, not from estado.DataVenda. It is asked of the
    // database because the row was written with CURRENT_DATE, and the clock of the test machine
    // may differ.
    EXPECT_EQ(cds.FieldByName("DataVenda").AsDateTime(),
              KyScalar(dm.Connection, QStringLiteral("SELECT CURRENT_DATE")).toDateTime());
    struct Valor {
        const char* campo;
        const char* valor;
    };
    // 80.00 - 5 - 2 - 0 - 1.50 = 71.50 net. Adding insurance 1.20, boarding fee 3 and add-ons 4.50
    // gives 80.20. The three fare fields all hold the ticket's own 80.00, not the current 100.00.
    const Valor valores[] = {{"TarifaTela", "80.00"},   {"TarifaGravar", "80.00"},  {"TarifaPadrao", "80.00"},
                             {"DescontoRecurso", "5"},  {"DescontoEfetivo", "2"},   {"DescontoAutorizado", "0"},
                             {"DescontoLimite", "1.5"}, {"Seguro", "1.20"},         {"TaxaEmbarque", "3"},
                             {"Adicional", "4.50"},     {"TarifaLiquida", "71.50"}, {"Total", "80.20"}};
    for (const Valor& v : valores)
        EXPECT_EQ(valor(v.campo), reais(v.valor)) << v.campo;
}

// A document that is no valid CPF goes to the RG field as typed, and the CPF field gets zeros. The
// line keeps the stored type, with PASSAP written out in full, while TipoDocumentoExibido shows RG
// for an unknown or empty one.
TEST_F(LinhasTest, PassagemRegistradaSemCPFMantemODocumento)
{
    struct Caso {
        const char* numDoc;
        const char* orgExp;
        const char* campo;   // the document type the line keeps
        const char* exibido; // what the list shows
    };
    // Eleven digits are not enough to be a CPF. 111.111.111-11 satisfies the check-digit sums, but
    // numbers of one repeated digit are not valid; 52998224724 is the valid number of the other
    // tests with its last digit changed from 5 to 4.
    const Caso casos[] = {
        {"MG1234567", "PASSAP", "PASSAPORTE", "PASSAPORTE"},
        {"MG1234567", "CNH", "CNH", "CNH"},
        {"1234", "XYZ", "XYZ", "RG"},
        {"111.111.111-11", "OUTROS", "OUTROS", "OUTROS"}, // eleven digits, but no valid CPF
        {"52998224724", "", "", "RG"},
    };
    for (const Caso& c : casos) {
        // Each case stores ticket 120 again, so the one before has to go first. Otherwise two
        // tickets would stand under the same key.
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
        passagem(120,
                 QStringLiteral("NumDoc = '%1', OrgExp = '%2'").arg(QLatin1String(c.numDoc), QLatin1String(c.orgExp)));
        ASSERT_EQ(erroDe([&] { montar({marcacao(5, 900)}); }), QString()) << c.numDoc;
        EXPECT_EQ(texto("Passageiro_CPF"), QStringLiteral("000.000.000-00")) << c.numDoc;
        EXPECT_EQ(texto("Passageiro_RG"), QString::fromLatin1(c.numDoc));
        EXPECT_EQ(texto("Passageiro_OrgaoExp"), QString::fromLatin1(c.campo)) << c.orgExp;
        EXPECT_EQ(TipoDocumentoExibido(texto("Passageiro_OrgaoExp")), QString::fromLatin1(c.exibido)) << c.orgExp;
    }
}

TEST_F(LinhasTest, PassagemGravadaComImpressoNaoUtilizadoEhLinhaNova)
{
    // A ticket row exists under 121, but its form is not marked used, and that decides. The line
    // is new: priced at 100.00 instead of the ticket's 80.00, without the passenger's name and
    // with the CPF open for typing.
    contexto.BilheteInicial = 121;
    passagem(121);
    montar({marcacao(5, 900)});
    EXPECT_FALSE(cds.FieldByName("Registrada").AsBoolean());
    EXPECT_EQ(cpfEditavel, std::vector<bool>({true}));
    EXPECT_EQ(valor("TarifaTela"), reais("100.00"));
    EXPECT_TRUE(cds.FieldByName("Passageiro_Nome").IsNull());
    EXPECT_EQ(texto("MotivoViagem"), QStringLiteral("LAZER"));

    // A ticket stored without a motive keeps the first one.
    exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
    // Back to the used form, so this ticket does count as registered. With no motive of its own it
    // falls back to LAZER, the default that new lines get.
    contexto.BilheteInicial = 120;
    passagem(120, QStringLiteral("MotViag = NULL"));
    ASSERT_EQ(erroDe([&] { montar({marcacao(5, 900)}); }), QString());
    EXPECT_TRUE(cds.FieldByName("Registrada").AsBoolean());
    EXPECT_EQ(texto("MotivoViagem"), QStringLiteral("LAZER"));
}

TEST_F(LinhasTest, PassagemRegistradaRecusada)
{
    // SetUp granted both rights, which would let the expired and the unboarded ticket through.
    // They are withdrawn so that these cases are refused first.
    direito("actMarcarPassagemVencida", false);
    direito("actMarcarPassagemNaoEmbarcada", false);
    struct Caso {
        const char* nome;
        QString resto;
        QString erro;
        // Null for refusals that no right tested here lifts; the second half of the loop is then
        // skipped.
        const char* direito = nullptr; // held, the ticket passes
    };
    // A seat alone makes the ticket already marked, while a trip date and time without a seat make
    // it unboarded. The one-year limit is tried from both sides: sold exactly a year ago it has
    // expired, one day later it passes. The dates are worked out by the database, so the cases do
    // not age.
    const Caso casos[] = {
        {"excesso de bagagem", QStringLiteral("TipoBilh = '13'"),
         QStringLiteral("A passagem 120 não pode ser confirmada porque é de excesso de bagagem.")},
        {"já marcada", QStringLiteral("Poltrona = '05'"),
         QStringLiteral("A passagem 120 não pode ser confirmada porque já está marcada.")},
        {"vencida há um ano", QStringLiteral("Venda = DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR)"),
         QStringLiteral(
             "Marcação não permitida!\rA passagem 120 emitida em %1 encontra-se vencida.\rValidade de um ano.")
             .arg(DateToStr(KyScalar(dm.Connection, QStringLiteral("SELECT DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR)"))
                                .toDateTime())),
         "actMarcarPassagemVencida"},
        {"um dia antes de vencer",
         QStringLiteral("Venda = DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL 1 YEAR), INTERVAL 1 DAY)"), QString()},
        {"não embarcada", QStringLiteral("Viagem = '2024-05-20', HorPart = '08:30'"),
         QStringLiteral("A passagem 120 não pode ser confirmada porque é uma passagem não embarcada."),
         "actMarcarPassagemNaoEmbarcada"},
        {"outro embarque", QStringLiteral("CodEmb = '0004'"),
         QStringLiteral("Não é permitido alterar o embarque da passagem 120.")},
        {"outro desembarque", QStringLiteral("Desemb = '0004'"),
         QStringLiteral("Não é permitido alterar o desembarque da passagem 120.")},
    };
    for (const Caso& c : casos) {
        exec({QStringLiteral("DELETE FROM RoDaz.MVDQA50")});
        passagem(120, c.resto);
        // Numbering starts at 120, so the stored ticket falls to the first marking, seat 6, and
        // seat 5 would get 121. The refusal must leave neither an open record nor a line behind.
        EXPECT_EQ(erroDe([&] { montar({marcacao(6, 901), marcacao(5, 900)}); }), c.erro) << c.nome;
        EXPECT_FALSE(cds.IsEditing()) << c.nome;
        if (!c.erro.isEmpty()) {
            EXPECT_EQ(cds.RecordCount(), 0) << c.nome << ": nothing of the refused line";
        }
        // The same ticket is tried again with the right held and must now pass. The right is then
        // withdrawn, so that the following cases start without it.
        if (c.direito) {
            direito(c.direito, true);
            EXPECT_EQ(erroDe([&] { montar({marcacao(5, 900)}); }), QString()) << c.nome << " with " << c.direito;
            direito(c.direito, false);
        }
    }
}

// An authorised courtesy must match the markings in stretch and category; after that its passenger
// data fill the line. A stretch is refused when both of its codes differ from the authorisation:
// with another boarding alone and the origin as authorised, the line is accepted.
TEST_F(LinhasTest, CortesiaAutorizada)
{
    // The courtesy form offers only its own ticket type.
    estado.TipoBilhete = QStringLiteral("Cortesia");
    estado.PassagemCortesiaAutorizada = true;
    // A reference into the state, not a copy: what the cases write to it is what montar reads.
    TCortesiaAutorizacao& c = estado.DadosCortesia;
    c.Id = 3;
    c.Origem_Codigo = QStringLiteral("0001");
    c.Destino_Codigo = QStringLiteral("0002");
    c.Categoria = 1;
    c.Passageiro_Nome = QStringLiteral("CARLOS DIAS");
    c.Passageiro_CPF = QStringLiteral("529.982.247-25");
    c.Passageiro_RG = QStringLiteral("12345");
    c.Passageiro_Telefone = QStringLiteral("4133334444");
    struct Caso {
        const char* nome;
        std::function<void(TMarcacaoLinha&, TCortesiaAutorizacao&)> mudar;
        QString erro;
    };
    const Caso casos[] = {
        {"origem e embarque outros",
         [](auto& m, auto&) { m.Origem_Codigo = m.Embarque_Codigo = QStringLiteral("0004"); },
         QStringLiteral("Origem/Embarque não pode ser diferente do autorizado na cortesia!")},
        {"só o embarque outro", [](auto& m, auto&) { m.Embarque_Codigo = QStringLiteral("0004"); }, QString()},
        {"destino e desembarque outros",
         [](auto& m, auto&) { m.Destino_Codigo = m.Desembarque_Codigo = QStringLiteral("0004"); },
         QStringLiteral("Destino/Desembarque não pode ser diferente do autorizado na cortesia!")},
        {"leito sem categoria autorizada",
         [](auto& m, auto& a) {
             // Category 03 on the marking is refused as a sleeper when the authorisation has
             // category 0. Both sides are changed here, which is why `mudar` receives the marking
             // as well as the authorisation.
             m.Categoria_Codigo = QStringLiteral("03");
             a.Categoria = 0;
         },
         QStringLiteral("Cortesia não autorizada para categoria leito!")},
    };
    const TCortesiaAutorizacao base = c;
    for (const Caso& k : casos) {
        c = base;
        TMarcacaoLinha m = marcacao(5, 900);
        k.mudar(m, c);
        EXPECT_EQ(erroDe([&] { montar({m}); }), k.erro) << k.nome;
    }
    // The last case left the category at 0. The full authorisation is put back before the
    // successful run.
    c = base;
    montar({marcacao(5, 900)});
    // The passenger comes from the authorisation, so the CPF is closed for typing, as on a
    // registered ticket. CPF and RG are separate data here and both fields are filled, unlike a
    // stored ticket, whose single document goes to one of them.
    EXPECT_EQ(cpfEditavel, std::vector<bool>({false}));
    EXPECT_EQ(texto("Passageiro_Nome"), QStringLiteral("CARLOS DIAS"));
    EXPECT_EQ(texto("Passageiro_CPF"), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(texto("Passageiro_RG"), QStringLiteral("12345"));
    EXPECT_EQ(texto("Passageiro_OrgaoExp"), QStringLiteral("RG"));
    EXPECT_EQ(valor("TarifaTela"), Currency()) << "a courtesy takes no number of the sequence";
}

} // namespace
} // namespace confirmacaoLinhas
