// The cashback rules: the value and hour window on saving, the lists' refusals, the agencies added
// by state, by group and by poles (only the sections not listed, in their order; a state whose
// abbreviation holds a quote found as any other) and "Limpar", all refused on a confirmed rule only
// when they would change a row; the delete taking every row that hangs on the rule.

#include "Cashback.h"
#include "ListasRegra.h"
#include "uCadCashback.h"
#include "uCicloRegra.h"

#include "escopos_apoio.h"

namespace {

using namespace escoposApoio;

// Writes the rule straight to the tables, past the form's checks: value 5 of kind '1', which the
// form labels "Percentagem", pending unless Confirmado is 1, with its first situation row.
int RegraCashback(int Confirmado = 0)
{
    Exec(QStringLiteral("INSERT INTO Cashback (Descricao, Tipo, Valor, Confirmado) VALUES ('ZZ CASHBACK', '1', 5, :C)"),
         {{"C", Confirmado}});
    // Read before the next insert, which would replace the connection's last id with that of the
    // situation row.
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO CashbackSituacao (Cashback_Id, Situacao, Obs, DataSituacao, HoraSituacao,"
                        " Usuario_Id) VALUES (:Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

TFCadCashback* AbrirCashback(int Regra_Id)
{
    return TFBaseAssDB::ClassExibir<TFCadCashback>(QStringLiteral("Cashback.Id = ") + QString::number(Regra_Id));
}

// Adds to the common fixture a second state, group and pole memberships whose sections overlap, so
// that adding from one source meets sections already listed by another.
class Cashback : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        // A state whose abbreviation and name hold a quote, in another country listed first, with two
        // sections; a group of one section of each state; a pole of the second state's sections.
        Exec(QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9732, 'AA PAIS', 'ZA')"));
        Exec(QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9732, 9732, 9731)"));
        // SQL doubles a quote inside a literal, so the abbreviation stored is Z' and the name ZZ
        // D'OESTE.
        Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (9733, 'Z''',"
                            " 'ZZ D''OESTE', 9732, 9732)"));
        Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9732, 'ZZ VILA', 9733)"));
        // The names run against the ids: 9736 is PRIMEIRA and 9737 is SEGUNDA, and 9737 is
        // inserted first.
        Exec(QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
            " (9737, '9737', 'ZZ SEGUNDA', 'Agência', 9732), (9736, '9736', 'ZZ PRIMEIRA', 'Agência', 9732)"));
        Exec(QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (9731, 'ZZ GRUPO')"));
        // One section of each state: once the sections of ZR are listed, this group has only 9737
        // left to add.
        Exec(QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES"
                            " (9731, 9734), (9731, 9737)"));
        Exec(QStringLiteral(
            "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9731, 9736), (9731, 9737)"));
    }

    static QString Agencias(int Regra_Id)
    {
        // Ordered by the row's own Id, so the text shows the order in which the sections were
        // added, not their codes.
        return Lista(QStringLiteral("SELECT Seccionamento_Id FROM CashbackAgencia WHERE Cashback_Id = :R ORDER BY Id"),
                     {{"R", Regra_Id}});
    }
};

// Each case edits the same saved row, so a refused value has to leave the row fit for the next
// case. The message names the field by its label, not by its column.
TEST_F(Cashback, ValorEHorarioAoSalvar)
{
    const int r = RegraCashback();
    TFCadCashback* form = AbrirCashback(r);
    TKyZDataSet* m = form->dsMestre;
    const QString invalido = QStringLiteral("Valor inválido no campo '%1'");
    struct Caso {
        const char* campo;
        const char* texto;
        QString erro;
        const char* guardado; // the value read back, when saved
    };
    // Three decimals count and the rest is cut, not rounded: 12,3456 is stored as 12.3450, where
    // rounding would give 12.346. The range is checked after the cut, so 100,0001 passes as 100
    // while 100,001 is refused. An empty guardado means the stored value is not compared.
    const Caso casos[] = {
        {"Valor", "12,3456", QString(), "12.3450"},
        {"Valor", "100", QString(), "100.0000"},
        {"Valor", "100,0001", QString(), "100.0000"},
        {"Valor", "100,001", invalido.arg(QStringLiteral("Valor")), nullptr},
        {"Valor", "-0,001", invalido.arg(QStringLiteral("Valor")), nullptr},
        {"Tipo", "Qualquer", invalido.arg(QStringLiteral("Tipo")), nullptr},
        {"Emissor", "internet e aplicativo", QString(), nullptr},
        {"HoraVigenciaInicial", "", invalido.arg(QStringLiteral("Hora de vigência inicial")), nullptr},
        {"HoraVigenciaFinal", "", invalido.arg(QStringLiteral("Hora de vigência final")), nullptr},
    };
    for (const Caso& c : casos) {
        // Edit, the typed text and the post run inside one Erro call, so a refusal counts whether
        // it comes from setting the field or from saving.
        const auto erro = Erro([&] {
            m->Edit();
            m->FieldByName(QLatin1String(c.campo)).setText(QString::fromUtf8(c.texto));
            m->Post();
        });
        // A refused save leaves the dataset in edit; without the cancel the bad value would be
        // carried into the next case.
        if (m->IsEditing())
            m->Cancel();
        EXPECT_EQ(erro.value_or(QString()), c.erro) << c.campo << " " << c.texto;
        if (c.guardado) {
            // CONCAT brings the decimal back as text, so the comparison sees the stored decimals
            // exactly and no floating-point rounding.
            EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Valor) FROM Cashback WHERE Id = :R"), {{"R", r}}),
                      QLatin1String(c.guardado));
        }
    }
    // Contar returns the first column as a number, here the code 3 saved for the issuer typed in
    // lower case.
    EXPECT_EQ(Contar(QStringLiteral("SELECT Emissor FROM Cashback WHERE Id = :R"), {{"R", r}}), 3);

    // 150 is refused also as a value; the kind relabels the value's edit.
    m->Edit();
    m->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("VALOR"));
    // The test asks for the new label itself, after the kind is set and again after the cancel.
    form->AtualizarRotuloValor();
    EXPECT_EQ(form->edtValor->LabelCaption(), QStringLiteral("Valor"));
    m->FieldByName(QStringLiteral("Valor")).setText(QStringLiteral("150"));
    EXPECT_EQ(Erro([&] { m->Post(); }), invalido.arg(QStringLiteral("Valor")));
    // Cancelling brings back the saved kind, '1', and the label follows it once refreshed.
    m->Cancel();
    form->AtualizarRotuloValor();
    EXPECT_EQ(form->edtValor->LabelCaption(), QStringLiteral("Percentagem"));
}

// The cases build on each other: an accepted row stays in its list and is what the "repetida" case
// after it collides with, so their order matters.
TEST_F(Cashback, RecusasDasListas)
{
    const QString duplicado = QStringLiteral("Registro duplicado.");
    TFCadCashback* form = AbrirCashback(RegraCashback());
    using V = std::initializer_list<std::pair<const char*, const char*>>;
    // V only refers to its pairs. The braces written in casos keep them alive as long as the array
    // itself; a V copied out of it would be left pointing at nothing.
    struct Caso {
        const char* nome;
        TKyZDataSet* ds;
        V valores;
        QString erro;
    };
    // Duplicates are judged on the resolved record, not on the typed text: 09731 is the same line
    // as 9731, and the error for 77 shows it filled to 00077. The timetable list is the exception
    // and takes the same departure twice.
    const Caso casos[] = {
        {"linha", form->Linha->DS, {{"Linha_Codigo", "9731"}}, QString()},
        {"linha repetida", form->Linha->DS, {{"Linha_Codigo", "09731"}}, duplicado},
        {"categoria", form->Categoria->DS, {{"TipoVeiculo_Id", "9732"}}, QString()},
        {"categoria repetida", form->Categoria->DS, {{"TipoVeiculo_Id", "9732"}}, duplicado},
        {"horário",
         form->Horario->DS,
         {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "0800"}, {"Horario_Sentido", "I"}},
         QString()},
        {"horário repetido",
         form->Horario->DS,
         {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "08:00"}, {"Horario_Sentido", "1"}},
         QString()},
        {"horário de linha inexistente",
         form->Horario->DS,
         {{"Linha_Codigo", "77"}},
         QStringLiteral("Linha não cadastrada ou indisponível: 00077")},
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
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Nova(c.ds, c.valores).value_or(QString()), c.erro) << c.nome;
    EXPECT_EQ(Lista(QStringLiteral("SELECT Horario_Id FROM CashbackHorario ORDER BY Id")), QStringLiteral("9731|9731"));
}

// Follows one list as it grows from 1 to 4, 5 and 6 sections, then checks its audit trail, the
// refusals on a confirmed rule and the clearing. Each step relies on the rows left by the one
// before.
TEST_F(Cashback, AgenciasPorUFGrupoEPolos)
{
    const int r = RegraCashback();
    TFCadCashback* form = AbrirCashback(r);
    TListasRegra& listas = *form->ListasRegra();
    // One section of the state typed by hand first.
    ASSERT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9732"}}), std::nullopt);

    // The state has four sections and 9732 is already listed, so three are added. They go after
    // the typed row in the order their source gives them, which is not that of the ids.
    EXPECT_EQ(listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))), 3);
    EXPECT_EQ(Agencias(r), QStringLiteral("9732|9734|9733|9731"));
    EXPECT_EQ(form->Agencia->DS->RecordCount(), 4);
    EXPECT_EQ(listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))), 0);
    // The group brings 9734, already listed, and 9737, so one row is added. The state Z' then
    // finds 9737 listed and adds only 9736.
    EXPECT_EQ(listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDoGrupo(9731)), 1);
    EXPECT_EQ(listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("Z'"))), 1);
    EXPECT_EQ(Agencias(r), QStringLiteral("9732|9734|9733|9731|9737|9736"));
    // Calls the function under the form's helper directly, with the connection, the rule's tables
    // and the id. The pole's sections are all listed by now.
    EXPECT_EQ(AdicionarSeccionamentosLista(C(), VariacaoCashback(), {"CashbackAgencia", "Seccionamento_Id"}, r,
                                           SeccionamentosDosPolos({9731})),
              0);
    // Each listed row audited once with its own values, its rule and its section one after the
    // other, as the post of the row typed by hand wrote them.
    const QString auditoria = QStringLiteral("SELECT COUNT(*) FROM Historico.Historico H"
                                             " WHERE H.Entidade = 'CashbackAgencia' AND H.Operacao = :Operacao");
    // Six rows with two audited attributes each, the rule and the section, make 12 entries.
    EXPECT_EQ(Contar(auditoria, {{"Operacao", QStringLiteral("Inclusao")}}), 12);
    // Compares each entry with the row it describes, found through the key in Chave. This works
    // only while the rows are still in the list, so the later check of the deletions leaves it
    // out.
    EXPECT_EQ(Contar(auditoria
                         + QStringLiteral(" AND H.Valor = (SELECT IF(H.Atributo = 'Cashback_Id', L.Cashback_Id,"
                                          " L.Seccionamento_Id) FROM CashbackAgencia L WHERE L.Id = H.Chave)"),
                     {{"Operacao", QStringLiteral("Inclusao")}}),
              12);
    // Keeps a section entry only when the history id just before it is the rule entry of the same
    // row and operation, so six rows give six matches. An entry written in between would break the
    // pair.
    const QString emSeguida = QStringLiteral(" AND H.Atributo = 'Seccionamento_Id' AND EXISTS(SELECT * FROM"
                                             " Historico.Historico R WHERE R.Id = H.Id - 1 AND R.Chave = H.Chave"
                                             " AND R.Atributo = 'Cashback_Id' AND R.Operacao = H.Operacao)");
    EXPECT_EQ(Contar(auditoria + emSeguida, {{"Operacao", QStringLiteral("Inclusao")}}), 6);

    // Confirmed: nothing to add passes silently, anything to add or take out is refused whole.
    Exec(QStringLiteral("UPDATE Cashback SET Confirmado = 1 WHERE Id = :R"), {{"R", r}});
    // The form was opened while the rule was pending. Every section of ZR is listed, so there is
    // nothing to write and no refusal.
    EXPECT_EQ(Erro([&] { listas.AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))); }),
              std::nullopt);
    // A confirmed rule with an empty list: the group would add two rows, so the call must fail and
    // leave none behind.
    const int outra = RegraCashback(1);
    EXPECT_EQ(Erro([&] {
                  AdicionarSeccionamentosLista(C(), VariacaoCashback(), {"CashbackAgencia", "Seccionamento_Id"}, outra,
                                               SeccionamentosDoGrupo(9731));
              }),
              SMsgRegraConfirmada);
    // Answers yes to the dialogs and records their texts, so the refusal below can't be mistaken
    // for a user who declined.
    Mensagens m(mrYes);
    EXPECT_EQ(Erro([&] { listas.LimparSeccionamentos(*form->Agencia); }), SMsgRegraConfirmada);
    EXPECT_EQ(Linhas(QStringLiteral("CashbackAgencia"), "Cashback_Id", r), 6);
    EXPECT_EQ(Linhas(QStringLiteral("CashbackAgencia"), "Cashback_Id", outra), 0);

    // Pending, "Limpar" asks and takes every row out.
    Exec(QStringLiteral("UPDATE Cashback SET Confirmado = 0 WHERE Id = :R"), {{"R", r}});
    // Drops whatever the refused attempt recorded, so the comparison below sees the questions of
    // this call alone.
    m.textos.clear();
    listas.LimparSeccionamentos(*form->Agencia);
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja excluir todos registros?")});
    EXPECT_EQ(Linhas(QStringLiteral("CashbackAgencia"), "Cashback_Id", r), 0);
    // The deletion is audited like the insertion: 12 entries for six rows, in six adjacent pairs.
    EXPECT_EQ(Contar(auditoria, {{"Operacao", QStringLiteral("Exclusao")}}), 12);
    EXPECT_EQ(Contar(auditoria + emSeguida, {{"Operacao", QStringLiteral("Exclusao")}}), 6);
    EXPECT_EQ(form->Agencia->DS->RecordCount(), 0);
}

// The delete takes the lists, both kinds of frequency with their periods, cancellations and
// Frequencia rows, and the situations; another rule's rows stay.
TEST_F(Cashback, ExclusaoLevaTudo)
{
    // The second rule is the control: its sale frequency and period must outlive the deletion.
    const int outra = RegraCashback();
    Periodo(FrequenciaDe("CashbackFrequenciaVenda", "Cashback_Id", outra));
    const int r = RegraCashback();
    Periodo(FrequenciaDe("CashbackFrequenciaVenda", "Cashback_Id", r));
    Periodo(FrequenciaDe("CashbackFrequenciaViagem", "Cashback_Id", r), "'2030-01-01'", "NULL", true);
    // One row in each list, written by SQL because only the deletion is under test here.
    for (const char* sql : {"INSERT INTO CashbackLinha (Cashback_Id, Linha_Id) VALUES (:R, 9731)",
                            "INSERT INTO CashbackCategoria (Cashback_Id, TipoVeiculo_Id) VALUES (:R, 9731)",
                            "INSERT INTO CashbackHorario (Cashback_Id, Horario_Id) VALUES (:R, 9731)",
                            "INSERT INTO CashbackViagem (Cashback_Id, Viagem_Id) VALUES (:R, 9731)",
                            "INSERT INTO CashbackItinerario (Cashback_Id, Seccionamento_Id_Inicial, "
                            "Seccionamento_Id_Final) VALUES (:R, 9731, 9733)",
                            "INSERT INTO CashbackAgencia (Cashback_Id, Seccionamento_Id) VALUES (:R, 9734)"})
        Exec(QLatin1String(sql), {{"R", r}});
    // Counted before the deletion and compared afterwards as a difference: the rule has one sale
    // and one travel frequency, hence the 2 taken off.
    const int frequencias = Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia"));
    TFCadCashback* form = AbrirCashback(r);
    // Deleting through the form's dataset runs the rule's own clean-up, which a plain SQL DELETE
    // here would bypass.
    form->dsMestre->Delete();
    for (const char* t :
         {"CashbackLinha", "CashbackCategoria", "CashbackHorario", "CashbackViagem", "CashbackItinerario",
          "CashbackAgencia", "CashbackFrequenciaVenda", "CashbackFrequenciaViagem", "CashbackSituacao"})
        EXPECT_EQ(Linhas(QLatin1String(t), "Cashback_Id", r), 0) << t;
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Cashback WHERE Id = :R"), {{"R", r}}), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia")), frequencias - 2);
    // The one link and the one period left are those of the other rule.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FrequenciaVigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);
    EXPECT_EQ(Linhas(QStringLiteral("CashbackFrequenciaVenda"), "Cashback_Id", outra), 1);
}

} // namespace
