// The dynamic pricing rules: the seat mode switching the seats and occupancy pages, the seat mode's
// one category and the confirmation emptying the list the mode does not use in its transaction, the
// lists' refusals, and the pricing routine over a fixture of rules, asked as the sale asks it.

#include "ListasRegra.h"
#include "Precificacao.h"
#include "SqlTransaction.h"
#include "uCadPrecificacao.h"
#include "uCicloRegra.h"
#include "uMenuPrincipal.h"
#include "uParametro.h"

#include "escopos_apoio.h"

#include <functional>

namespace {

using namespace escoposApoio;

// A rule in seat mode or not, confirmed or not, with its creation's situation row; its id.
int RegraPrecificacao(int Poltrona = 0, int Confirmado = 0)
{
    Exec(QStringLiteral("INSERT INTO Precificacao (Descricao, Confirmado, PermitirPrecificacaoPoltrona)"
                        " VALUES ('ZZ TARIFA', :C, :P)"),
         {{"C", Confirmado}, {"P", Poltrona}});
    // The id must be read before the situation row is inserted, because that second insert may
    // replace the connection's last id.
    const int id = int(C().LastInsertId());
    // The 'Sistema' note marks the creation's row. ConfirmacaoTudoOuNada reads it back to prove
    // that a failed confirmation left no second situation.
    Exec(QStringLiteral("INSERT INTO PrecificacaoSituacao (Precificacao_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                        " Usuario_Id) VALUES (:Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

// Adds a sale-date frequency to the rule and returns its id, which the callers hand to Periodo.
// Dias holds seven flags from Sunday to Saturday, so "1011111" leaves out Monday only.
int FrequenciaVenda(int Regra_Id, const char* Dias = "1111111", const char* Feriado = "Ignorar")
{
    return FrequenciaDe("PrecificacaoFrequencia", "Precificacao_Id", Regra_Id, Dias, Feriado);
}

TFCadPrecificacao* AbrirPrecificacao(int Regra_Id)
{
    return TFBaseAssDB::ClassExibir<TFCadPrecificacao>(QStringLiteral("Precificacao.Id = ")
                                                       + QString::number(Regra_Id));
}

using Precificacao = RegrasTeste;

TEST_F(Precificacao, ModoPoltronaTrocaAsPaginas)
{
    // With the default arguments the rule is pending and out of seat mode, so the occupancy page
    // starts enabled and the seats page disabled.
    TFCadPrecificacao* form = AbrirPrecificacao(RegraPrecificacao());
    EXPECT_TRUE(form->pagPrecificacaoAproveitamento->isPageEnabled());
    EXPECT_FALSE(form->Poltrona->Pagina->isPageEnabled());
    EXPECT_TRUE(form->Linha->Pagina->isPageEnabled());

    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("PermitirPrecificacaoPoltrona")).setAsInteger(1);
    form->dsMestre->Post();
    // The two pages have swapped once the edit is posted, with the form still open. The check box
    // stays enabled, so a pending rule can still be switched back.
    EXPECT_FALSE(form->pagPrecificacaoAproveitamento->isPageEnabled());
    EXPECT_TRUE(form->Poltrona->Pagina->isPageEnabled());
    EXPECT_TRUE(form->chkPermitirPrecificacaoPoltrona->isEnabled());
}

// Seat mode needs exactly one category; the confirmation takes out the list the mode does not use,
// the initial section staying.
TEST_F(Precificacao, ConfirmacaoPorModo)
{
    const QString umaCategoria =
        QStringLiteral("Para a precificação por poltrona, é obrigatório informar apenas uma categoria.");
    // One rule to confirm: its mode, how many categories it gets, the expected error (empty when
    // it is accepted) and the rows expected in each of the two competing lists.
    struct Caso {
        const char* nome;
        int poltrona;
        int categorias;
        QString erro;
        int aproveitamentos; // left after the confirmation
        int poltronas;
    };
    // Each rule starts with two occupancy rows and one seat. A refusal leaves them at 2 and 1.
    // Seat mode with one category ends at 0 and 1, and occupancy mode ends at 2 and 0. Outside
    // seat mode the number of categories does not matter: none and two are both accepted.
    const Caso casos[] = {
        {"poltrona sem categoria", 1, 0, umaCategoria, 2, 1},
        {"poltrona com duas categorias", 1, 2, umaCategoria, 2, 1},
        {"poltrona com uma categoria", 1, 1, QString(), 0, 1},
        {"aproveitamento sem categoria", 0, 0, QString(), 2, 0},
        {"aproveitamento com duas categorias", 0, 2, QString(), 2, 0},
    };
    for (const Caso& c : casos) {
        // Rules of earlier cases stay in the database, so the counts below filter by this rule's
        // id.
        const int r = RegraPrecificacao(c.poltrona);
        Periodo(FrequenciaVenda(r));
        // Adding i to the vehicle type gives two different categories in the cases that ask for
        // two, rather than the same one twice.
        for (int i = 0; i < c.categorias; ++i)
            Exec(QStringLiteral("INSERT INTO PrecificacaoCategoria (Precificacao_Id, TipoVeiculo_Id) VALUES (:R, :T)"),
                 {{"R", r}, {"T", kConvencional + i}});
        // Both lists are filled whatever the mode, so that the confirmation always has an unused
        // list to empty.
        Exec(QStringLiteral("INSERT INTO PrecificacaoAproveitamento (Precificacao_Id, Tipo) VALUES (:R, 'Bom'),"
                            " (:R, 'Ótimo')"),
             {{"R", r}});
        Exec(QStringLiteral("INSERT INTO PrecificacaoPoltrona (Precificacao_Id, Poltrona) VALUES (:R, 7)"), {{"R", r}});
        Exec(QStringLiteral("INSERT INTO PrecificacaoAproveitamentoSeccionamento (Precificacao_Id, Seccionamento_Id)"
                            " VALUES (:R, 9731)"),
             {{"R", r}});
        // Erro gives no value when nothing is thrown. The next line turns that into an empty
        // string, so accepted and refused cases share one comparison.
        const auto erro = Erro([&] { ConfirmarRegra(C(), VariacaoPrecificacao(), r, kUsuario); });
        EXPECT_EQ(erro.value_or(QString()), c.erro) << c.nome;
        EXPECT_EQ(Linhas(QStringLiteral("PrecificacaoAproveitamento"), "Precificacao_Id", r), c.aproveitamentos)
            << c.nome;
        EXPECT_EQ(Linhas(QStringLiteral("PrecificacaoPoltrona"), "Precificacao_Id", r), c.poltronas) << c.nome;
        EXPECT_EQ(Linhas(QStringLiteral("PrecificacaoAproveitamentoSeccionamento"), "Precificacao_Id", r), 1) << c.nome;
        // The flag must agree with the outcome: 1 after an accepted confirmation, still 0 after a
        // refused one.
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM Precificacao WHERE Id = :R"), {{"R", r}}),
                  c.erro.isEmpty() ? 1 : 0)
            << c.nome;
    }
}

// A failure of the flag's write leaves the unused list, the situation and the flag as they were.
TEST_F(Precificacao, ConfirmacaoTudoOuNada)
{
    // Seat mode with exactly one category meets the mode's own check, so the confirmation is not
    // stopped by that rule before it reaches the writes.
    const int r = RegraPrecificacao(1);
    Periodo(FrequenciaVenda(r));
    Exec(QStringLiteral("INSERT INTO PrecificacaoCategoria (Precificacao_Id, TipoVeiculo_Id) VALUES (:R, 9731)"),
         {{"R", r}});
    Exec(QStringLiteral("INSERT INTO PrecificacaoAproveitamento (Precificacao_Id, Tipo) VALUES (:R, 'Bom')"),
         {{"R", r}});
    // The trigger raises an error on any UPDATE of Precificacao, which makes the flag's write fail
    // inside the confirmation. Inserts and the other tables are unaffected, so the earlier steps
    // can run and must then be undone.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE UPDATE ON Precificacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    // A failed EXPECT lets the test go on, so the trigger is dropped even when no error came. An
    // ASSERT here could leave it behind to break later updates of Precificacao, including the
    // second confirmation below.
    EXPECT_TRUE(Erro([&] { ConfirmarRegra(C(), VariacaoPrecificacao(), r, kUsuario); }).has_value());
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    // The occupancy row, which seat mode would remove, is still there, and the situations hold
    // only the creation's 'Sistema'. Both show that the work done before the failing write was
    // rolled back.
    EXPECT_EQ(Linhas(QStringLiteral("PrecificacaoAproveitamento"), "Precificacao_Id", r), 1);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Obs FROM PrecificacaoSituacao WHERE Precificacao_Id = :R ORDER BY Id"),
                    {{"R", r}}),
              QStringLiteral("Sistema"));

    // Through the screen: the question, the password, then the rule confirmed and reopened.
    TFCadPrecificacao* form = AbrirPrecificacao(r);
    // The answer to the question and the password must be set up before the click, since the
    // confirmation asks for both while mniConfirmarClick is still running.
    Mensagens m;
    m.respostas = {mrYes};
    ResponderSenha(kSenha);
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_TRUE(m.textos.contains(QString::fromUtf8(VariacaoPrecificacao().PerguntaConfirmar)));
    // The same rule now goes through: its one occupancy row is gone, unlike after the failed
    // attempt.
    EXPECT_EQ(Linhas(QStringLiteral("PrecificacaoAproveitamento"), "Precificacao_Id", r), 0);
    EXPECT_EQ(form->edtSituacao->Text(), QStringLiteral("Normal"));
    // Read from the form's own dataset rather than by a new query, so it also shows that the
    // screen reloaded the rule after confirming it.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 1);
}

// Each list's refusals, and what the same list accepts.
TEST_F(Precificacao, RecusasDasListas)
{
    const QString mistura = SMsgPrecificacaoRegraExcecao;
    const QString duplicado = QStringLiteral("Registro duplicado.");
    const QString iguais = QStringLiteral("Não é permitido itinerário com seccionamento inicial e final iguais.");
    const int r = RegraPrecificacao();
    // A second rule owns seat 12, so the case that adds seat 12 to the first rule shows that
    // duplicates are judged within one rule.
    const int outra = RegraPrecificacao();
    Exec(QStringLiteral("INSERT INTO PrecificacaoPoltrona (Precificacao_Id, Poltrona) VALUES (:R, 12)"),
         {{"R", outra}});
    TFCadPrecificacao* form = AbrirPrecificacao(r);
    using V = std::initializer_list<std::pair<const char*, const char*>>;
    struct Caso {
        const char* nome;
        TKyZDataSet* ds;
        V valores;
        QString erro;
    };
    // Order matters, because an accepted row stays for the cases after it. "9731" and "09731" find
    // the same line, so the second is a duplicate, as "97-35" and "9735" are for the employee.
    // Tipo takes an item's number, a prefix or its text: agency "2" is stored as an exception, so
    // a later "Regra" is refused. Lines may mix both types, while agencies and trips may not. An
    // itinerary's inverse is a different row, not a repetition.
    const Caso casos[] = {
        {"linha", form->Linha->DS, {{"Linha_Codigo", "9731"}}, QString()},
        {"linha repetida", form->Linha->DS, {{"Linha_Codigo", "09731"}, {"Tipo", "2"}}, duplicado},
        {"linhas misturam tipos", form->Linha->DS, {{"Linha_Codigo", "12"}, {"Tipo", "Exc"}}, QString()},
        {"agência", form->Agencia->DS, {{"Agencia_Codigo", "9734"}, {"Tipo", "2"}}, QString()},
        {"agência de outro tipo", form->Agencia->DS, {{"Agencia_Codigo", "9731"}, {"Tipo", "Regra"}}, mistura},
        {"outra exceção", form->Agencia->DS, {{"Agencia_Codigo", "9733"}, {"Tipo", "exceção"}}, QString()},
        {"agência repetida", form->Agencia->DS, {{"Agencia_Codigo", "9734"}, {"Tipo", "Exceção"}}, duplicado},
        {"viagem",
         form->Viagem->DS,
         {{"Linha_Codigo", "9731"},
          {"Viagem_DataSaida", "04/03/2030"},
          {"Viagem_HoraSaida", "08:00"},
          {"Horario_Sentido", "1"}},
         QString()},
        {"viagem de outro tipo",
         form->Viagem->DS,
         {{"Linha_Codigo", "12"},
          {"Viagem_DataSaida", "05/03/2030"},
          {"Viagem_HoraSaida", "10:30"},
          {"Horario_Sentido", "Volta"},
          {"Tipo", "2"}},
         mistura},
        {"itinerário de uma seção",
         form->Itinerario->DS,
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9731"}},
         iguais},
        {"itinerário", form->Itinerario->DS, {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}}, QString()},
        {"itinerário inverso",
         form->Itinerario->DS,
         {{"SeccInicial_Codigo", "9733"}, {"SeccFinal_Codigo", "9731"}},
         QString()},
        {"itinerário repetido",
         form->Itinerario->DS,
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}},
         duplicado},
        {"categoria", form->Categoria->DS, {{"TipoVeiculo_Id", "9731"}}, QString()},
        {"categoria repetida", form->Categoria->DS, {{"TipoVeiculo_Id", "9731"}}, duplicado},
        {"categoria inexistente",
         form->Categoria->DS,
         {{"TipoVeiculo_Id", "9739"}},
         QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 9739")},
        {"poltrona de outra regra", form->Poltrona->DS, {{"Poltrona", "12"}}, QString()},
        {"poltrona repetida", form->Poltrona->DS, {{"Poltrona", "12"}}, duplicado},
        {"funcionário", form->Funcionario->DS, {{"Funcionario_Codigo", "97-35"}}, QString()},
        {"funcionário repetido", form->Funcionario->DS, {{"Funcionario_Codigo", "9735"}}, duplicado},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Nova(c.ds, c.valores).value_or(QString()), c.erro) << c.nome;
    // Two rows remain from the four agencies tried, so the refused ones wrote nothing. This list
    // stores its type in capitals, while the line list below keeps "Regra" and "Exceção"; the
    // pricing routine's cases use the same spellings.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Tipo FROM PrecificacaoAgencia WHERE Precificacao_Id = :R ORDER BY Id"),
                    {{"R", r}}),
              QStringLiteral("EXCEÇÃO|EXCEÇÃO"));
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT Tipo FROM PrecificacaoLinha WHERE Precificacao_Id = :R ORDER BY Id"), {{"R", r}}),
        QStringLiteral("Regra|Exceção"));

    // Confirmed, every list refuses a new row.
    Exec(QStringLiteral("UPDATE Precificacao SET Confirmado = 1 WHERE Id = :R"), {{"R", r}});
    // The form was opened while the rule was pending and the flag was changed directly in the
    // database, so the refusal must come from the stored state. Seat 3 is not in the list, which
    // rules out a duplicate as the cause.
    EXPECT_EQ(Nova(form->Poltrona->DS, {{"Poltrona", "3"}}), SMsgRegraConfirmada);
    EXPECT_EQ(Nova(form->dsPrecificacaoAproveitamento, {{"Tipo", "3"}}), SMsgRegraConfirmada);
}

// The routine the sale asks, over one rule at a time: confirmation, both kinds of frequency with
// weekdays, holidays and periods, and each list as "Regra" and as "Exceção".
TEST_F(Precificacao, RotinaDaPrecificacaoAtiva)
{
    // The sale: sold on Monday 2030-03-04 for Tuesday's trip 9731 of line 09731, 9731 to 9733 at agency
    // 9734, vehicle type 9731.
    const auto perguntar = [] {
        // The sale is fixed, so a case can change the answer only through the rule and the
        // holidays stored. Contar returns the routine's 1 or 0 as a number.
        return Contar(QStringLiteral("SELECT Func_ConsPrecificacaoAtiva('2030-03-04', '2030-03-05', 9731, 9733, 9731,"
                                     " 9733, 9734, 9731, 9731, 9731, 9731, 'agências próprias')"));
    };
    // Builds a step that adds one row to a list once the rule's id is known. The inner lambda
    // captures by copy because it runs after this call has returned, when references to the
    // parameters would dangle.
    const auto lista = [](const char* tabela, const char* coluna, int valor, const char* tipo) {
        return [=](int r) {
            // Table and column names cannot be bound as parameters, so they are put into the text,
            // while the values stay bound. The type is read as UTF-8 because "Exceção" has letters
            // outside ASCII.
            Exec(QStringLiteral("INSERT INTO %1 (Precificacao_Id, %2, Tipo) VALUES (:R, :V, :T)")
                     .arg(QLatin1String(tabela), QLatin1String(coluna)),
                 {{"R", r}, {"V", valor}, {"T", QString::fromUtf8(tipo)}});
        };
    };
    // Itineraries need their own helper because a row holds two sections. Their order counts: 9731
    // to 9733 matches the sale and 9733 to 9731 does not.
    const auto trecho = [](int inicial, int final, const char* tipo) {
        return [=](int r) {
            Exec(QStringLiteral("INSERT INTO PrecificacaoItinerario (Precificacao_Id, Seccionamento_Id_Inicial,"
                                " Seccionamento_Id_Final, Tipo) VALUES (:R, :I, :F, :T)"),
                 {{"R", r}, {"I", inicial}, {"F", final}, {"T", QString::fromUtf8(tipo)}});
        };
    };
    const auto feriado = [] {
        // A fixed holiday has a day and month but no year, so 4/3 falls on the sale's Monday, 4
        // March 2030.
        Exec(QStringLiteral("INSERT INTO Feriado (Descricao, Tipo, Dia, Mes) VALUES ('ZZ FERIADO', 'Fixo', 4, 3)"));
    };
    // The defaults describe a confirmed rule valid on any weekday with an open-ended period, so a
    // case names only what it changes. Designated initializers must follow the order of these
    // fields. fim is raw SQL text, which is why a date carries its own quotes and NULL does not.
    struct Caso {
        const char* nome;
        int esperado;
        const char* dias = "1111111";
        const char* regraFeriado = "Ignorar";
        std::function<void(int)> mais = {};
        int confirmado = 1;
        const char* fim = "NULL";
        bool cancelado = false;
    };
    // The sale date is tested against the sale frequency and the departure date against the trip
    // frequency. "1011111" drops Monday and gives 0, but with "Incluir" and the holiday on that
    // Monday it gives 1. An end on 2030-03-03 is one day short of the sale. For the trip,
    // "0010000" is Tuesday and matches 5 March, while "0001000" is Wednesday. A "Regra" row for
    // another line shuts the sale out, whereas an "Exceção" for another line leaves it in.
    const Caso casos[] = {
        {.nome = "confirmada e vigente", .esperado = 1},
        {.nome = "pendente", .esperado = 0, .confirmado = 0},
        {.nome = "segunda fora da frequência", .esperado = 0, .dias = "1011111"},
        {.nome = "feriado incluído",
         .esperado = 1,
         .dias = "1011111",
         .regraFeriado = "Incluir",
         .mais = [&](int) { feriado(); }},
        {.nome = "feriado excluído", .esperado = 0, .regraFeriado = "Excluir", .mais = [&](int) { feriado(); }},
        {.nome = "vigência já terminada", .esperado = 0, .fim = "'2030-03-03'"},
        {.nome = "vigência cancelada", .esperado = 0, .cancelado = true},
        {.nome = "viagem na terça",
         .esperado = 1,
         .mais = [](int r) { Periodo(FrequenciaDe("PrecificacaoFrequenciaViagem", "Precificacao_Id", r, "0010000")); }},
        {.nome = "viagem só na quarta",
         .esperado = 0,
         .mais = [](int r) { Periodo(FrequenciaDe("PrecificacaoFrequenciaViagem", "Precificacao_Id", r, "0001000")); }},
        {.nome = "linha da venda", .esperado = 1, .mais = lista("PrecificacaoLinha", "Linha_Id", 9731, "Regra")},
        {.nome = "outra linha", .esperado = 0, .mais = lista("PrecificacaoLinha", "Linha_Id", 9732, "Regra")},
        {.nome = "linha excetuada", .esperado = 0, .mais = lista("PrecificacaoLinha", "Linha_Id", 9731, "Exceção")},
        {.nome = "outra linha excetuada",
         .esperado = 1,
         .mais = lista("PrecificacaoLinha", "Linha_Id", 9732, "Exceção")},
        {.nome = "horário da venda", .esperado = 1, .mais = lista("PrecificacaoHorario", "Horario_Id", 9731, "Regra")},
        {.nome = "horário excetuado",
         .esperado = 0,
         .mais = lista("PrecificacaoHorario", "Horario_Id", 9731, "Exceção")},
        {.nome = "outra viagem", .esperado = 0, .mais = lista("PrecificacaoViagem", "Viagem_Id", 9732, "REGRA")},
        {.nome = "viagem excetuada", .esperado = 0, .mais = lista("PrecificacaoViagem", "Viagem_Id", 9731, "EXCEÇÃO")},
        {.nome = "categoria da venda",
         .esperado = 1,
         .mais = lista("PrecificacaoCategoria", "TipoVeiculo_Id", 9731, "Regra")},
        {.nome = "outra categoria",
         .esperado = 0,
         .mais = lista("PrecificacaoCategoria", "TipoVeiculo_Id", 9732, "Regra")},
        {.nome = "agência da venda",
         .esperado = 1,
         .mais = lista("PrecificacaoAgencia", "Seccionamento_Id_Agencia", 9734, "REGRA")},
        {.nome = "agência excetuada",
         .esperado = 0,
         .mais = lista("PrecificacaoAgencia", "Seccionamento_Id_Agencia", 9734, "EXCEÇÃO")},
        {.nome = "trecho da venda", .esperado = 1, .mais = trecho(9731, 9733, "Regra")},
        {.nome = "trecho inverso", .esperado = 0, .mais = trecho(9733, 9731, "Regra")},
        {.nome = "trecho excetuado", .esperado = 0, .mais = trecho(9731, 9733, "Exceção")},
    };
    for (const Caso& c : casos) {
        // The routine looks at whatever rules are stored, so the previous case's rule must go
        // before the next one is asked. The holiday is cleared too, as it belongs to no rule.
        Exec(QStringLiteral("DELETE FROM Precificacao"));
        Exec(QStringLiteral("DELETE FROM Feriado"));
        const int r = RegraPrecificacao(0, c.confirmado);
        // The period starts two months before the sale, so only its end or its cancellation can
        // take the sale out of it.
        Periodo(FrequenciaVenda(r, c.dias, c.regraFeriado), "'2030-01-01'", c.fim, c.cancelado);
        // Calling an empty std::function would throw, and cases without an extra step leave it
        // empty.
        if (c.mais)
            c.mais(r);
        EXPECT_EQ(perguntar(), c.esperado) << c.nome;
    }

    // The data module asks it with the codes the sale has.
    const auto ePrecificacao = [](const char* linha) {
        return DM->ePrecificacao(TDateTime::fromDate(2030, 3, 4), TDateTime::fromDate(2030, 3, 5),
                                 QStringLiteral("9731"), QStringLiteral("9733"), QStringLiteral("9731"),
                                 QStringLiteral("9733"), QStringLiteral("9734"), QLatin1String(linha), 9731, 9731,
                                 9731);
    };
    // Relies on the loop's last case: its rule is still stored and has 9731 to 9733 as an
    // exception, which is the stretch asked here. Reordering the cases can change this answer.
    EXPECT_FALSE(ePrecificacao("09731"));
    Exec(QStringLiteral("DELETE FROM Precificacao"));
    // Starts again with one confirmed rule, out of seat mode and with a sale frequency for all
    // weekdays, so that the line list added next decides the answers.
    Periodo(FrequenciaVenda(RegraPrecificacao(0, 1)));
    Exec(QStringLiteral(
        "INSERT INTO PrecificacaoLinha (Precificacao_Id, Linha_Id) SELECT MAX(Id), 9731 FROM Precificacao"));
    EXPECT_TRUE(ePrecificacao("09731"));
    EXPECT_FALSE(ePrecificacao("00012"));
}

// The menu's caption and the registry's title carry the provider's name of the parameter.
TEST_F(Precificacao, TituloDoProvedor)
{
    Exec(QStringLiteral("DELETE FROM Parametro WHERE Nome = 'NomeProvedorTarifaDinamica'"));
    // Without the parameter the title keeps its prefix and separator, with nothing after them.
    EXPECT_EQ(TituloTarifaDinamica(), QStringLiteral("Tarifa dinâmica - "));
    Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('NomeProvedorTarifaDinamica', 'ZZ PROVEDOR')"));
    // The new name must appear on the very next call, so a title remembered from the call above
    // would fail here.
    EXPECT_EQ(TituloTarifaDinamica(), QStringLiteral("Tarifa dinâmica - ZZ PROVEDOR"));
    // The registry is opened after the parameter is stored, so its window title must carry the
    // same name.
    EXPECT_EQ(ExibirCadPrecificacao()->windowTitle(), QStringLiteral("Tarifa dinâmica - ZZ PROVEDOR"));
}

} // namespace
