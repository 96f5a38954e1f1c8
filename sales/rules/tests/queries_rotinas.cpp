// The discount routines over a fixture of rules: a confirmed rule applies only on a sale date its
// frequency and a period not cancelled admit (weekdays and holidays), on a trip date as well when it
// has trip-date frequencies, within its hour window, and where every one of its lists admits the
// sale; the percentage and the net fare exact to the cent.

#include "regras_apoio.h"

#include <QRegularExpression>

#include <functional>

namespace {

using namespace regrasApoio;

// A sale as the discount search passes it: Monday 4 March 2030 on line 09731, 08:00 "Ida", from
// 9731 to 9733 at agency 9734, vehicle type 9731, employee 9735, fare 100.
struct TChamada {
    const char* DataVenda = "2030-03-04";
    // Null is sent as SQL NULL, meaning that no trip date was given; a rule with trip-date
    // frequencies is then tested on the departure date.
    const char* DataViagem = nullptr;
    const char* Linha = "09731";
    const char* DataSaida = "2030-03-04";
    const char* HoraSaida = "08:00:00";
    const char* Sentido = "Ida";
    const char* Origem = "9731";
    const char* Destino = "9733";
    // Empty text, unlike the null of DataViagem, reaches the routine as '' and not as NULL. Cases
    // that board elsewhere than at the origin set it.
    const char* Embarque = "";
    const char* Desembarque = "";
    int TipoVeiculo = kConvencional;
    int Funcionario = kFuncionario;
    // 0 stands for no seat and Binds turns it into NULL. Poltronas then lists the seats of the
    // rules found, while a positive number narrows the answer to that seat.
    int Poltrona = 0;
    const char* Tarifa = "100";
    int ExclusivoConexao = 0;
    const char* Aproveitamento = "";
};

// Turns a sale into the named values that the CALL statements and the INSERT of the list test
// refer to, so the single and the list routines are fed the same data. The names must match the
// placeholders of those statements. The agency is fixed at 9734, since TChamada has no field for
// it.
SqlBinds Binds(const TChamada& c)
{
    // Null and "" must stay apart: a case with .Sentido = nullptr sends NULL, while the default
    // Embarque sends an empty text.
    const auto texto = [](const char* t) { return t ? Variant(QString::fromUtf8(t)) : Variant::null(); };
    return {{"DataVenda", texto(c.DataVenda)},
            {"DataViagem", texto(c.DataViagem)},
            {"Linha", texto(c.Linha)},
            {"DataSaida", texto(c.DataSaida)},
            {"HoraSaida", texto(c.HoraSaida)},
            {"Sentido", texto(c.Sentido)},
            {"Origem", texto(c.Origem)},
            {"Destino", texto(c.Destino)},
            {"Embarque", texto(c.Embarque)},
            {"Desembarque", texto(c.Desembarque)},
            {"Agencia", QStringLiteral("9734")},
            {"TipoVeiculo", c.TipoVeiculo},
            {"Funcionario", c.Funcionario},
            {"Poltrona", c.Poltrona > 0 ? Variant(c.Poltrona) : Variant::null()},
            {"Tarifa", texto(c.Tarifa)},
            {"Conexao", c.ExclusivoConexao},
            {"Aproveitamento", texto(c.Aproveitamento)}};
}

// The effective rule found: "id|percentage|net|full", empty for none.
QString Efetivo(const TChamada& c = {})
{
    // The routine leaves its answer in a table of its own name, which the SELECT below reads, so
    // the CALL has to come first. The two literal zeros are the values that the list test stores
    // as ExclusivoWEB and TarifaParcial; both must agree for the answers to be comparable.
    Exec(QStringLiteral("CALL Proc_ConsDesconto('Efetivo', :DataVenda, :DataViagem, :Linha, :DataSaida, :HoraSaida,"
                        " :Sentido, :Origem, :Destino, :Embarque, :Desembarque, :Agencia, :TipoVeiculo, :Funcionario,"
                        " :Poltrona, :Tarifa, 0, :Conexao, 0, :Aproveitamento)"),
         Binds(c));
    // The casts keep the decimals of the columns, so the comparison is exact to the digit: 10 % of
    // 100 reads 10.0000, 90.00 and 100.00. Lista also joins rows with '|', so a second rule in the
    // answer would lengthen the text and fail the test.
    return Lista(QStringLiteral("SELECT CONCAT_WS('|', Desconto_Id, CAST(Desconto_Percentagem AS CHAR),"
                                " CAST(Desconto_ValorLiquido AS CHAR), CAST(Desconto_ValorCheio AS CHAR))"
                                " FROM Proc_ConsDesconto"));
}

// The seat discounts: "rule/seat/percentage" in the routine's order.
QString Poltronas(const TChamada& c = {})
{
    SqlBinds binds;
    // The seat routine takes no fare, connection flag or utilisation band, so these three are
    // dropped: the 17 values of Binds become the 14 that the call below names.
    for (const SqlBind& b : Binds(c))
        if (!QByteArrayList{"Tarifa", "Conexao", "Aproveitamento"}.contains(QByteArray(b.name)))
            binds.push_back(b);
    Exec(QStringLiteral("CALL Proc_ConsDescontoPoltrona('Efetivo', :DataVenda, :DataViagem, :Linha, :DataSaida,"
                        " :HoraSaida, :Sentido, :Origem, :Destino, :Embarque, :Desembarque, :Agencia, :TipoVeiculo,"
                        " :Funcionario, :Poltrona)"),
         binds);
    // Fields are joined with '/' because Lista separates the rows with '|'. Ordem goes first,
    // which lets the list test strip it with a simple pattern.
    return Lista(QStringLiteral("SELECT CONCAT_WS('/', Ordem, Desconto_Id, Desconto_Poltrona,"
                                " CAST(Desconto_Percentagem AS CHAR)) FROM Proc_ConsDescontoPoltrona ORDER BY Ordem"));
}

// Adds one row to a list table of a rule. Colunas and Valores are pasted into the statement, so
// Valores must be finished SQL in the order of Colunas, quotes included, as in "9731, 'REGRA'".
// The rule's id is bound and goes first as Desconto_Id.
void Incluir(const char* Tabela, const char* Colunas, const QString& Valores, int Regra_Id)
{
    Exec(QStringLiteral("INSERT INTO %1 (Desconto_Id, %2) VALUES (:R, %3)")
             .arg(QLatin1String(Tabela), QLatin1String(Colunas), Valores),
         {{"R", Regra_Id}});
}

class Rotinas : public RegrasTeste {};

// Each case builds one confirmed rule of 10 % (pending or changed as it says) and looks it up for
// the sale (changed as it says); whether it is found.
TEST_F(Rotinas, FrequenciasVigenciasEHorario)
{
    // Monday 4 March 2030 is a national holiday; Tuesday one of another state only.
    const auto semFrequencia = [](TRegraTeste r) { return Regra(r); };
    // Returns a builder that creates the rule with one sale-date frequency and one period. The
    // seven digits of dias start on Sunday: "0100000" is Monday and "0010000" Tuesday. inicio and
    // fim are SQL text, so a date carries its own quotes and NULL leaves that end open.
    const auto comFrequencia = [](const char* dias, const char* feriado, const char* inicio = "NULL",
                                  const char* fim = "NULL", bool cancelado = false) {
        // The captures must be copies, since the builder runs later, in the loop over the cases,
        // when the parameters of comFrequencia are gone. The copied pointers stay valid because
        // they point to string literals.
        return [=](TRegraTeste r) {
            const int id = Regra(r);
            Periodo(Frequencia(id, false, dias, feriado), inicio, fim, cancelado);
            return id;
        };
    };
    // These are SQL expressions for the server's clock, kept within one day by the MOD. At 23:30
    // one hour more gives 00:30; one hour less is written as 23 hours more (82800 seconds), so at
    // 00:30 it gives 23:30 and not a negative time.
    const char* agoraMais1 = "SEC_TO_TIME(MOD(TIME_TO_SEC(CURRENT_TIME) + 3600, 86400))";
    const char* agoraMais2 = "SEC_TO_TIME(MOD(TIME_TO_SEC(CURRENT_TIME) + 7200, 86400))";
    const char* agoraMenos1 = "SEC_TO_TIME(MOD(TIME_TO_SEC(CURRENT_TIME) + 82800, 86400))";
    // regra creates the rule from dados and returns its id; depois, when given, then changes or
    // extends that rule before venda is looked up. acha tells whether the rule must be found.
    struct Caso {
        const char* nome;
        std::function<int(TRegraTeste)> regra;
        TRegraTeste dados;
        TChamada venda;
        bool acha;
        std::function<void(int)> depois = {};
    };
    // The sale date defaults to the holiday, which decides the holiday cases. With a Tuesday mask,
    // "incluir" admits Monday the 4th although its weekday is not marked; with a Monday mask,
    // "EXCLUIR" refuses it although its weekday is; "IGNORAR" leaves the weekday alone to decide.
    // The other state's holiday on the 5th does not count for this sale, so "EXCLUIR" still finds
    // the rule.
    const Caso casos[] = {
        {"todos os dias", comFrequencia("1111111", "IGNORAR"), {.Confirmado = 1}, {}, true},
        {"pendente", comFrequencia("1111111", "IGNORAR"), {}, {}, false},
        {"sem frequência", semFrequencia, {.Confirmado = 1}, {}, false},
        {"frequência sem vigência",
         [](TRegraTeste r) {
             // The frequency gets no Periodo, and a frequency without a period admits no date.
             const int id = Regra(r);
             Frequencia(id);
             return id;
         },
         {.Confirmado = 1},
         {},
         false},
        {"só terças", comFrequencia("0010000", "IGNORAR"), {.Confirmado = 1}, {.DataVenda = "2030-03-05"}, true},
        {"só terças numa segunda sem feriado",
         comFrequencia("0010000", "IGNORAR"),
         {.Confirmado = 1},
         {.DataVenda = "2030-03-11"},
         false},
        {"feriado incluído numa terça-feira só", comFrequencia("0010000", "incluir"), {.Confirmado = 1}, {}, true},
        {"feriado excluído", comFrequencia("0100000", "EXCLUIR"), {.Confirmado = 1}, {}, false},
        {"feriado ignorado", comFrequencia("0100000", "IGNORAR"), {.Confirmado = 1}, {}, true},
        {"feriado de outro estado",
         comFrequencia("0010000", "EXCLUIR"),
         {.Confirmado = 1},
         {.DataVenda = "2030-03-05"},
         true},
        {"vigência que terminou na véspera",
         comFrequencia("1111111", "IGNORAR", "'2030-01-01'", "'2030-03-03'"),
         {.Confirmado = 1},
         {},
         false},
        {"vigência que começa no dia",
         comFrequencia("1111111", "IGNORAR", "'2030-03-04'", "'2030-03-04'"),
         {.Confirmado = 1},
         {},
         true},
        {"vigência cancelada", comFrequencia("1111111", "IGNORAR", "NULL", "NULL", true), {.Confirmado = 1}, {}, false},
        {"viagem numa terça com frequência de terça",
         comFrequencia("1111111", "IGNORAR"),
         {.Confirmado = 1},
         {.DataViagem = "2030-03-05"},
         true,
         [](int id) { Periodo(Frequencia(id, true, "0010000", "IGNORAR")); }},
        {"viagem numa terça com frequência de segunda",
         comFrequencia("1111111", "IGNORAR"),
         {.Confirmado = 1},
         {.DataViagem = "2030-03-05"},
         false,
         [](int id) { Periodo(Frequencia(id, true, "0100000", "IGNORAR")); }},
        {"sem data de viagem vale a da saída",
         comFrequencia("1111111", "IGNORAR"),
         {.Confirmado = 1},
         {.DataSaida = "2030-03-05"},
         true,
         [](int id) { Periodo(Frequencia(id, true, "0010000", "IGNORAR")); }},
        {"janela de horário que ainda não abriu",
         comFrequencia("1111111", "IGNORAR"),
         {.Confirmado = 1},
         {},
         false,
         [=](int id) {
             // The window is set from the current time and pasted as SQL for the server to
             // evaluate. The window is tested against the clock and not against the 08:00
             // departure: run at 07:00 it spans 08:00 to 09:00 and the rule must still not be
             // found.
             Exec(QStringLiteral("UPDATE Desconto SET HoraVigenciaInicial = %1, HoraVigenciaFinal = %2 WHERE Id = :R")
                      .arg(QLatin1String(agoraMais1), QLatin1String(agoraMais2)),
                  {{"R", id}});
         }},
        {"janela de horário aberta, mesmo sobre a meia-noite",
         comFrequencia("1111111", "IGNORAR"),
         {.Confirmado = 1},
         {},
         true,
         [=](int id) {
             // Run at 23:30, this window goes from 22:30 to 00:30, so its start is later than its
             // end and it must still count as open.
             Exec(QStringLiteral("UPDATE Desconto SET HoraVigenciaInicial = %1, HoraVigenciaFinal = %2 WHERE Id = :R")
                      .arg(QLatin1String(agoraMenos1), QLatin1String(agoraMais1)),
                  {{"R", id}});
         }},
    };
    for (const Caso& c : casos) {
        // Each case on the fixture alone (and the holidays).
        RegrasTeste::SetUp();
        // Inserted after SetUp, which puts the fixture back. A null UF_Id makes the holiday
        // national; the second one belongs to state 9732.
        Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, DataMovel, UF_Id) VALUES ('ZZ FERIADO', 'Móvel',"
                            " '2030-03-04', NULL), ('ZZ OUTRO ESTADO', 'Móvel', '2030-03-05', 9732)"));
        // The rule is created first because depois needs its id.
        const int id = c.regra(c.dados);
        if (c.depois)
            c.depois(id);
        EXPECT_EQ(Efetivo(c.venda), c.acha ? QStringLiteral("%1|10.0000|90.00|100.00").arg(id) : QString()) << c.nome;
    }
}

// Each list of the rule as "Regra" and as "Exceção", of the sale's item and of another one.
TEST_F(Rotinas, ListasComoRegraEExcecao)
{
    // Within this test the local type hides the function Lista, so the answers are read through
    // Efetivo. daVenda and outro hold the values of colunas without the Tipo, which the loop
    // appends.
    struct Lista {
        const char* nome;
        const char* tabela;
        const char* colunas;
        QString daVenda;
        QString outro;
        TRegraTeste regra = {.Confirmado = 1};
        TChamada venda = {};
    };
    // The daVenda values repeat the defaults of TChamada, so a change there must be made here too.
    // The connection entry differs: both the rule and the sale must be marked ExclusivoConexao,
    // and the sale names the boarding and alighting places.
    const Lista listas[] = {
        {"linha", "DescontoLinha", "Linha_Id, Tipo", QStringLiteral("9731"), QStringLiteral("9732")},
        {"categoria", "DescontoCategoria", "TipoVeiculo_Id, Tipo", QStringLiteral("9731"), QStringLiteral("9732")},
        {"agência", "DescontoAgencia", "Seccionamento_Id_Agencia, Tipo", QStringLiteral("9734"),
         QStringLiteral("9731")},
        {"horário", "DescontoHorario", "Horario_Id, Tipo", QStringLiteral("9731"), QStringLiteral("9732")},
        {"viagem", "DescontoViagem", "Viagem_Id, Tipo", QStringLiteral("9731"), QStringLiteral("9732")},
        {"trecho", "DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Tipo",
         QStringLiteral("9731, 9733"), QStringLiteral("9731, 9732")},
        {"funcionário", "DescontoFuncionario", "Pessoa_Id_Funcionario, Tipo", QStringLiteral("9735"),
         QStringLiteral("9731")},
        {"conexão",
         "DescontoConexao",
         "HorarioConexao_Id, Tipo",
         QStringLiteral("9731"),
         QStringLiteral("9732"),
         {.Confirmado = 1, .ExclusivoConexao = 1},
         {.Embarque = "9731", .Desembarque = "9732", .ExclusivoConexao = 1}},
    };
    for (const Lista& l : listas)
        for (const char* tipo : {"REGRA", "EXCEÇÃO"})
            for (bool daVenda : {true, false}) {
                // Starting afresh keeps the rule of the previous combination from answering for
                // this one; the 8 lists give 32 combinations.
                RegrasTeste::SetUp();
                const int id = RegraValida(l.regra);
                Incluir(l.tabela, l.colunas,
                        (daVenda ? l.daVenda : l.outro) + QStringLiteral(", '%1'").arg(QString::fromUtf8(tipo)), id);
                // "REGRA" admits what it lists and "EXCEÇÃO" what it does not list. So the rule is
                // found for "REGRA" with the sale's item and for "EXCEÇÃO" with the other one, and
                // not in the two remaining cases.
                const bool acha = (QByteArray(tipo) == "REGRA") == daVenda;
                EXPECT_EQ(Efetivo(l.venda).isEmpty(), !acha) << l.nome << " " << tipo << " " << daVenda;
            }
}

// What a rule's lists do to its percentage, and the net fare to the cent.
TEST_F(Rotinas, PercentuaisEValores)
{
    // 12.345 % of 57.35 is 7.0798575, which leaves 50.27 to the cent.
    const int regra = RegraValida({.Percentagem = QStringLiteral("12.345"), .Confirmado = 1});
    EXPECT_EQ(Efetivo({.Tarifa = "57.35"}), QStringLiteral("%1|12.3450|50.27|57.35").arg(regra));
    // A stretch of its own percentage takes the rule's place on that stretch only.
    Incluir("DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Percentagem, Tipo",
            QStringLiteral("9731, 9733, 15, 'REGRA'"), regra);
    // A stretch at 0 still admits the sale but has no percentage of its own, so the rule's 12.345
    // stays in force there.
    Incluir("DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Percentagem, Tipo",
            QStringLiteral("9731, 9732, 0, 'REGRA'"), regra);
    EXPECT_EQ(Efetivo(), QStringLiteral("%1|15.0000|85.00|100.00").arg(regra));
    // 100 less 12.345 is 87.655; the expected 87.65 is what results when the discount is rounded
    // to 12.35 before it is taken off.
    EXPECT_EQ(Efetivo({.Destino = "9732"}), QStringLiteral("%1|12.3450|87.65|100.00").arg(regra));
    // A seat rule applies to its seats with theirs; the highest percentage wins.
    const int poltronas =
        RegraValida({.Percentagem = QStringLiteral("0"), .Confirmado = 1, .PermitirDesctoPoltrona = 1});
    // The rule itself is at 0, so its discount comes from the seat row. On seat 3 its 20 beats the
    // 15 of the stretch; seat 4 is not listed and falls back to the 15.
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("3, 20"), poltronas);
    EXPECT_EQ(Efetivo({.Poltrona = 3}), QStringLiteral("%1|20.0000|80.00|100.00").arg(poltronas));
    EXPECT_EQ(Efetivo({.Poltrona = 4}), QStringLiteral("%1|15.0000|85.00|100.00").arg(regra));
    // A utilisation band of the sale gives its own; a rule with bands needs one.
    const int bandas = RegraValida({.Percentagem = QStringLiteral("1"), .Confirmado = 1});
    // The band is stored as 'BOM' and asked as "Bom", so the match must not depend on case. Its 30
    // replaces the rule's 1 and beats the 15 of the other rule.
    Incluir("DescontoAproveitamento", "Tipo, Percentagem", QStringLiteral("'BOM', 30"), bandas);
    EXPECT_EQ(Efetivo({.Aproveitamento = "Bom"}), QStringLiteral("%1|30.0000|70.00|100.00").arg(bandas));
    // Ties the band to boarding at section 9732. The next sale boards at its origin 9731 and gets
    // the 15 of the first rule; the one after names 9732 as boarding place and gets the 30 back.
    Incluir("DescontoAproveitamentoSeccionamento", "Seccionamento_Id", QStringLiteral("9732"), bandas);
    EXPECT_EQ(Efetivo({.Aproveitamento = "Bom"}), QStringLiteral("%1|15.0000|85.00|100.00").arg(regra))
        << "boarding elsewhere than the band's section";
    EXPECT_EQ(Efetivo({.Embarque = "9732", .Aproveitamento = "Bom"}),
              QStringLiteral("%1|30.0000|70.00|100.00").arg(bandas));
}

TEST_F(Rotinas, DescontosPorPoltrona)
{
    const int r = RegraValida({.Percentagem = QStringLiteral("0"), .Confirmado = 1, .PermitirDesctoPoltrona = 1});
    // Seat 7 goes in before seat 3 so that the expected order, 3 then 7, cannot come from the
    // order of insertion.
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("7, 15"), r);
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("3, 10"), r);
    // A pending rule and, below, a confirmed one without frequency each offer 50 % on a seat of
    // their own. If either were let through, its seat would show in the lists expected here.
    const int pendente = Regra({.PermitirDesctoPoltrona = 1});
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("5, 50"), pendente);
    const int semFrequencia = Regra({.Confirmado = 1, .PermitirDesctoPoltrona = 1});
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("6, 50"), semFrequencia);
    // Ordem counts from 1 on every call of the session.
    EXPECT_EQ(Poltronas(), QStringLiteral("1/%1/3/10.0000|2/%1/7/15.0000").arg(r));
    EXPECT_EQ(Poltronas({.Poltrona = 7}), QStringLiteral("1/%1/7/15.0000").arg(r));
    Incluir("DescontoLinha", "Linha_Id, Tipo", QStringLiteral("9731, 'EXCEÇÃO'"), r);
    EXPECT_EQ(Poltronas(), QString());
    EXPECT_EQ(Poltronas({.Linha = "00012"}), QStringLiteral("1/%1/3/10.0000|2/%1/7/15.0000").arg(r));
}

// A list of sales asked at once gives each sale what it gets asked alone: the rule of every
// request (lists, stretch and seat percentages, a combined-sale rule, the departure's schedule and
// trip) and the seats of every request in order, none taking another's.
TEST_F(Rotinas, UmaListaComoUmaAUma)
{
    // The rules overlap on purpose, so that the sales below get different winners and an answer
    // given to the wrong request shows.
    const int geral = RegraValida({.Percentagem = QStringLiteral("12.345"), .Confirmado = 1});
    Incluir("DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Percentagem, Tipo",
            QStringLiteral("9731, 9733, 15, 'REGRA'"), geral);
    Incluir("DescontoItinerario", "Seccionamento_Id_Inicial, Seccionamento_Id_Final, Percentagem, Tipo",
            QStringLiteral("9731, 9732, 0, 'REGRA'"), geral);
    Incluir("DescontoCategoria", "TipoVeiculo_Id, Tipo", QStringLiteral("9732, 'EXCEÇÃO'"), geral);
    const int horario = RegraValida({.Percentagem = QStringLiteral("18"), .Confirmado = 1});
    Incluir("DescontoHorario", "Horario_Id, Tipo", QStringLiteral("9731, 'REGRA'"), horario);
    Incluir("DescontoViagem", "Viagem_Id, Tipo", QStringLiteral("9732, 'EXCEÇÃO'"), horario);
    const int poltronas =
        RegraValida({.Percentagem = QStringLiteral("0"), .Confirmado = 1, .PermitirDesctoPoltrona = 1});
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("3, 20"), poltronas);
    Incluir("DescontoPoltrona", "Poltrona, Percentagem", QStringLiteral("7, 25"), poltronas);
    Incluir("DescontoLinha", "Linha_Id, Tipo", QStringLiteral("9732, 'EXCEÇÃO'"), poltronas);
    RegraValida({.Percentagem = QStringLiteral("40"), .Confirmado = 1});
    // A combined-sale rule at 40 % would beat the others here if an ordinary sale could take it.
    // The percentage identifies it, being the one rule of this test at 40.
    Exec(QStringLiteral("UPDATE Desconto SET VendaCasada = 1 WHERE Percentagem = 40"));
    const int bandas = RegraValida({.Percentagem = QStringLiteral("1"), .Confirmado = 1});
    Incluir("DescontoAproveitamento", "Tipo, Percentagem", QStringLiteral("'BOM', 30"), bandas);

    // The position in this array is the request number, and the checks at the end of the test use
    // positions 0, 3, 5 and 6, so new sales belong at the end. The last sale repeats the first:
    // equal requests must each get a full answer.
    const TChamada vendas[] = {
        {},
        {.Destino = "9732"},
        {.TipoVeiculo = 9732},
        {.Poltrona = 3},
        {.Poltrona = 4, .Tarifa = "57.35"},
        {.Linha = "00012", .Poltrona = 7},
        {.HoraSaida = "09:00:00"},
        {.Sentido = nullptr},
        {.DataSaida = nullptr, .HoraSaida = nullptr},
        {.DataViagem = "2030-03-05", .Aproveitamento = "Bom"},
        {.Embarque = "9732", .Aproveitamento = "Bom"},
        {.Linha = "99999", .Origem = "0000"},
        {},
    };
    // Comes before the INSERTs into the table of the same name, which the two list routines then
    // work from.
    Exec(QStringLiteral("CALL Proc_ConsDescontoPedidos()"));
    int pedido = 0;
    for (const TChamada& v : vendas) {
        SqlBinds b = Binds(v);
        // Numbers the requests from 0, so Pedido i is vendas[i]; after the loop pedido holds their
        // count.
        b.push_back({"Pedido", pedido++});
        Exec(QStringLiteral("INSERT INTO Proc_ConsDescontoPedidos (Pedido, Desconto_Tipo, DataVenda, DataViagem,"
                            " Linha_Codigo, DataSaida, HoraSaida, Horario_Sentido, Origem_Codigo, Destino_Codigo,"
                            " Embarque_Codigo, Desembarque_Codigo, Agencia_Codigo, TipoVeiculo_Id, Funcionario_Id,"
                            " Poltrona, Tarifa, ExclusivoWEB, ExclusivoConexao, TarifaParcial, TipoAproveitamento)"
                            " VALUES (:Pedido, 'Efetivo', :DataVenda, :DataViagem, :Linha, :DataSaida, :HoraSaida,"
                            " :Sentido, :Origem, :Destino, :Embarque, :Desembarque, :Agencia, :TipoVeiculo,"
                            " :Funcionario, :Poltrona, :Tarifa, 0, :Conexao, 0, :Aproveitamento)"),
             b);
    }
    Exec(QStringLiteral("CALL Proc_ConsDescontoLista()"));
    const QString regras = QStringLiteral("SELECT CONCAT_WS('|', Desconto_Id, CAST(Desconto_Percentagem AS CHAR),"
                                          " CAST(Desconto_ValorLiquido AS CHAR), CAST(Desconto_ValorCheio AS CHAR))"
                                          " FROM Proc_ConsDescontoLista WHERE Pedido = :Pedido");
    // The answers of the list are copied into strings before the one-by-one calls start. A request
    // without a rule gives an empty string, as Efetivo does.
    QStringList juntas;
    for (int i = 0; i < pedido; ++i)
        juntas << Lista(regras, {{"Pedido", i}});
    Exec(QStringLiteral("CALL Proc_ConsDescontoPoltronaLista()"));
    // Ordem is used for sorting but left out of the text, because its numbers run over the whole
    // list and differ from those of a single call.
    const QString assentos =
        QStringLiteral("SELECT CONCAT_WS('/', Desconto_Id, Desconto_Poltrona, CAST(Desconto_Percentagem AS CHAR))"
                       " FROM Proc_ConsDescontoPoltronaLista WHERE Pedido = :Pedido ORDER BY Ordem");
    QStringList juntos;
    for (int i = 0; i < pedido; ++i)
        juntos << Lista(assentos, {{"Pedido", i}});
    // Ordem must not repeat across requests. The MIN < MAX part requires at least two rows, so an
    // empty table does not pass.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) = COUNT(DISTINCT Ordem) AND MIN(Ordem) < MAX(Ordem)"
                                    " FROM Proc_ConsDescontoPoltronaLista")),
              1);
    for (int i = 0; i < pedido; ++i) {
        const TChamada& v = vendas[i];
        EXPECT_EQ(juntas[i], Efetivo(v)) << i;
        // One by one, each seat row numbered within its own call.
        QString sozinho = Poltronas(v);
        // Strips the number at the start and after each '|', keeping the separator:
        // "1/57/3/20.0000|2/57/7/25.0000" becomes "57/3/20.0000|57/7/25.0000", the form of the
        // list's text.
        sozinho.replace(QRegularExpression(QStringLiteral("(^|\\|)\\d+/")), QStringLiteral("\\1"));
        EXPECT_EQ(juntos[i], sozinho) << i;
    }
    // Without a seat or a band, the 18 of the schedule's rule competes with the 15 of the stretch
    // and wins. At 09:00, in sale 6, the schedule no longer matches and the 15 remains.
    EXPECT_EQ(juntas[0], QStringLiteral("%1|18.0000|82.00|100.00").arg(horario)) << "the schedule's rule";
    EXPECT_EQ(juntas[3], QStringLiteral("%1|20.0000|80.00|100.00").arg(poltronas));
    EXPECT_EQ(juntas[6], QStringLiteral("%1|15.0000|85.00|100.00").arg(geral)) << "another departure";
    EXPECT_EQ(juntos[0], QStringLiteral("%1/3/20.0000|%1/7/25.0000").arg(poltronas));
    // Sale 5 asks for seat 7, which the rule lists at 25 %, but on the line named in the rule's
    // exception.
    EXPECT_EQ(juntos[5], QString()) << "a line its seats leave out";
}

} // namespace
