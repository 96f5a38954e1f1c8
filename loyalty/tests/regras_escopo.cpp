// The scope lists of a loyalty rule: the typed line codes filled to five digits, schedules and
// trips found by their line, time, direction (and date), the same item twice refused where a rule
// holds it once (a seat compared as a whole number), a stretch between one section, and the
// agencies of a state added only where missing and not at all on a confirmed rule.

#include "ListasRegra.h"
#include "uCicloRegra.h"

#include "fidelidade_apoio.h"

namespace {

using namespace fidelidadeApoio;

// Brings the shared fixture under this suite's own name, so that the tests below are reported and
// filtered as EscopoFidelidade.
class EscopoFidelidade : public RegrasTeste {};

// Drives every list of one rule through a single table of insertions. The cases share the form and
// the rows already stored, so a repeated item is refused only because an earlier case put it
// there; reordering or removing a case changes what the later ones and the queries at the end see.
TEST_F(EscopoFidelidade, RecusasEResolucoes)
{
    const QString duplicado = QStringLiteral("Registro duplicado.");
    const int r = RegraFidelidade({.Tipo = STipoUpgrade, .Valor = QStringLiteral("0")});
    TFCadFidelidade* form = AbrirFidelidade(r);
    using V = std::initializer_list<std::pair<const char*, const char*>>;
    // One insertion: the list that receives it, the values typed and the message expected, where
    // an empty erro means that the row must be accepted.
    struct Caso {
        const char* nome;
        TKyZDataSet* ds;
        V valores;
        QString erro;
    };
    // The typed forms vary on purpose. "9731" and "09731" are one line once filled to five digits,
    // so the second is refused, while "0800" with "I" and "08:00" with "1" name one schedule that
    // this rule takes twice without complaint.
    const Caso casos[] = {
        {"linha", form->Linha->DS, {{"Linha_Codigo", "9731"}}, QString()},
        {"linha repetida", form->Linha->DS, {{"Linha_Codigo", "09731"}}, duplicado},
        {"horário de linha inexistente",
         form->Horario->DS,
         {{"Linha_Codigo", "77"}},
         QStringLiteral("Linha não cadastrada ou indisponível: 00077")},
        {"horário por linha curta",
         form->Horario->DS,
         {{"Linha_Codigo", "12"}, {"Horario_HoraSaida", "10:30"}, {"Horario_Sentido", "Volta"}},
         QString()},
        {"horário",
         form->Horario->DS,
         {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "0800"}, {"Horario_Sentido", "I"}},
         QString()},
        {"horário repetido",
         form->Horario->DS,
         {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "08:00"}, {"Horario_Sentido", "1"}},
         QString()},
        {"viagem",
         form->Viagem->DS,
         {{"Linha_Codigo", "9731"},
          {"Viagem_DataSaida", "04/03/2030"},
          {"Viagem_HoraSaida", "08:00"},
          {"Horario_Sentido", "Ida"}},
         QString()},
        {"itinerário de uma seção",
         form->Itinerario->DS,
         {{"SeccInicial_Codigo", "9732"}, {"SeccFinal_Codigo", "9732"}},
         QStringLiteral("Não é permitido itinerário com seccionamento inicial e final iguais.")},
        {"itinerário", form->Itinerario->DS, {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9732"}}, QString()},
        {"itinerário repetido",
         form->Itinerario->DS,
         {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9732"}},
         duplicado},
        {"agência", form->Agencia->DS, {{"Agencia_Codigo", "9734"}}, QString()},
        {"agência repetida", form->Agencia->DS, {{"Agencia_Codigo", "9734"}}, duplicado},
        {"poltrona", form->Poltrona->DS, {{"Poltrona", "07"}, {"Pontos", "40"}}, QString()},
        {"a mesma poltrona sem o zero", form->Poltrona->DS, {{"Poltrona", "7"}}, duplicado},
        {"poltrona que não é número",
         form->Poltrona->DS,
         {{"Poltrona", "7A"}},
         QStringLiteral("Valor inválido no campo 'Poltrona'")},
    };
    // An insertion without error gives no value, which is turned into an empty text to match erro.
    // EXPECT lets the table run on after a mismatch, and nome tells which case it was.
    for (const Caso& c : casos)
        EXPECT_EQ(Nova(c.ds, c.valores).value_or(QString()), c.erro) << c.nome;
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS(':', IFNULL(h.Horario_Id, '-'), l.Codigo) FROM FidelidadeHorario h"
                                   " LEFT JOIN Horario ON Horario.Id = h.Horario_Id"
                                   " LEFT JOIN Linha l ON l.Id = Horario.Linha_Id ORDER BY h.Id")),
              QStringLiteral("9732:00012|9731:09731|9731:09731"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Viagem_Id FROM FidelidadeViagem")), QStringLiteral("9731"));
    // The seat typed as "07" is stored as the number 7, which is why "7" counted as a repetition.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Poltrona, '/', Pontos) FROM FidelidadePoltrona")),
              QStringLiteral("7/40"));
}

// Adds a whole state to a rule that already holds one of its agencies, then tries the same on a
// confirmed rule.
TEST_F(EscopoFidelidade, AgenciasDaUF)
{
    const int r = RegraFidelidade();
    TFCadFidelidade* form = AbrirFidelidade(r);
    TListasRegra& listas = *form->ListasRegra();
    // Asserted, not just expected, because the counts below start from this row.
    ASSERT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9732"}}), std::nullopt);
    EXPECT_EQ(listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))), 3);
    // Agency 9732 keeps its first place and is not added again; the three missing ones follow it.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM FidelidadeAgencia WHERE Fidelidade_Id = :R"
                                   " ORDER BY Id"),
                    {{"R", r}}),
              QStringLiteral("9732|9734|9733|9731"));
    EXPECT_EQ(form->Agencia->DS->RecordCount(), 4);
    // One typed row and three added by state make four history entries, so the bulk path must
    // record its insertions just as the typed one does.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'FidelidadeAgencia'"
                                    " AND Operacao = 'Inclusao' AND Atributo = 'Fidelidade_Id'")),
              4);

    // Confirmed: a state with sections still missing is refused whole.
    const int outra = RegraFidelidade({.Confirmado = 1});
    TFCadFidelidade* confirmada = AbrirFidelidade(outra);
    EXPECT_EQ(Erro([&] {
                  confirmada->ListasRegra()->AdicionarSeccionamentos(*confirmada->Agencia,
                                                                     SeccionamentosDaUF(QStringLiteral("ZR")));
              }),
              SMsgRegraConfirmada);
    // The message alone would not show whether some rows were written before the refusal; the
    // count does.
    EXPECT_EQ(Linhas(QStringLiteral("FidelidadeAgencia"), "Fidelidade_Id", outra), 0);
}

} // namespace
