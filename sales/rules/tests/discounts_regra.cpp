// The discount rule itself through its registry: a new rule's kind and its creation's situation, the
// checks and clean-ups of its save, the pages its options allow, its clone and its delete, each all or
// nothing.

#include "KyDBCtrls.h"
#include "KywwDBNavigator.h"
#include "uCicloRegra.h"

#include "regras_apoio.h"

namespace {

using namespace regrasApoio;

// Adds nothing to RegrasTeste; it gives these tests their own suite name while they share that
// fixture's set-up and the helpers of regras_apoio.h.
class Regras : public RegrasTeste {};

// Append asks for the kind of rule before the new record exists, so each answer is queued with
// ResponderOpcao ahead of the call. A cancelled choice surfaces through Erro as "(abort)"; an
// accepted one leaves the dataset inserting with the defaults of that kind already filled in.
TEST_F(Regras, NovaRegraDoTipoEscolhido)
{
    TFCadDesconto* form = ShowForm<TFCadDesconto>(nullptr);
    ResponderOpcao(-1);
    EXPECT_EQ(Erro([&] { form->dsMestre->Append(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse) << "cancelling the choice leaves no new record";

    ResponderOpcao(1);
    form->dsMestre->Append();
    ASSERT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    // The values checked here were not typed by the test: they come from the chosen kind, so they
    // must be read before the fields below are set.
    EXPECT_EQ(form->edtExclusivoConexao->Field()->DisplayText(), QStringLiteral("Sim"));
    EXPECT_EQ(form->cbxTipoTarifa->Text(), QStringLiteral("LÍQUIDA"));
    EXPECT_EQ(form->cbxTipo->Text(), QStringLiteral("EFETIVO"));
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ CONEXAO"));
    // Typed with a decimal comma, as a user would. The row read back below holds 12.3450: the
    // fourth decimal is cut, not rounded, since rounding to three places would have given 12.3460.
    form->dsMestre->FieldByName(QStringLiteral("Percentagem")).setText(QStringLiteral("12,3456"));
    form->dsMestre->Post();
    const int r = form->RegraAtual();
    ASSERT_GT(r, 0);
    // Situacoes gives situation and remark as "Normal/Sistema", with a bar between rows, so this
    // also proves that the save wrote exactly one situation row.
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema"));
    EXPECT_EQ(form->edtSituacao->Field()->AsString(), QStringLiteral("Normal"));
    // CONCAT_WS skips NULLs, so a column left NULL would shorten the text and fail the comparison.
    // The two hours were not typed, yet they must be stored as midnight.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Percentagem, ExclusivoConexao, Confirmado, Tipo, TipoTarifa,"
                                   " HoraVigenciaInicial, HoraVigenciaFinal) FROM Desconto WHERE Id = :R"),
                    {{"R", r}}),
              QStringLiteral("12.3450|1|0|Efetivo|LÍQUIDA|00:00:00|00:00:00"));
    // A connection rule offers the pages of a connection only.
    QStringList habilitadas;
    // The names are gathered in the order of pages(), so moving a page in the assistant changes
    // the expected text as well as enabling or disabling one.
    for (WizardPage* p : form->Assistente->pages())
        if (p->isPageEnabled())
            habilitadas << p->objectName();
    EXPECT_EQ(habilitadas.join(QLatin1Char(',')),
              QStringLiteral("pagMestre,pagDescontoConexao,pagDescontoItinerario,pagDescontoFrequencia,"
                             "pagDescontoFrequenciaViagem,pagDescontoSituacao"));
}

// The checks of a save in their order, and what a save clears.
TEST_F(Regras, ChecagensDaRegra)
{
    const int r = RegraValida();
    // Written straight to the table before the form opens, so that the e-commerce save near the
    // end of the test has an employee row to remove.
    Exec(QStringLiteral("INSERT INTO DescontoFuncionario (Desconto_Id, Pessoa_Id_Funcionario) VALUES (:R, 9735)"),
         {{"R", r}});
    TFCadDesconto* form = Abrir(r);
    TKyZDataSet* m = form->dsMestre;
    // Types the texts into the rule and posts it, returning the error or nullopt when the save
    // passes. Only Post runs inside Erro, so a failure of Edit or setText is not mistaken for the
    // refusal a case expects. It captures m by reference, which the last part of the test relies
    // on.
    const auto gravar = [&](std::initializer_list<std::pair<const char*, const char*>> valores) {
        m->Edit();
        for (const auto& [campo, texto] : valores)
            m->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
        const auto erro = Erro([&] { m->Post(); });
        // A refused Post leaves the record in editing; cancelling drops the rejected texts so that
        // they don't leak into the next save.
        if (erro)
            m->Cancel();
        return erro;
    };
    const QString percentual = QStringLiteral("Valor inválido no campo 'Percentual'");
    struct Caso {
        // An initializer_list only points at its array. That array lives as long as casos because
        // the table is brace-initialised in place; a Caso copied out to outlive the table would be
        // left with a dangling list.
        std::initializer_list<std::pair<const char*, const char*>> valores;
        std::optional<QString> erro;
        const char* guardado;
    };
    // The cases run in order on one rule, so guardado is the last accepted value: 100 is saved,
    // then 100,0001 and -1 are refused and 100.0000 stays. The upper limit itself is valid.
    // 100,0001 is refused although cutting it to three decimals would give 100, so the range is
    // checked on the value as typed.
    const Caso casos[] = {
        {{{"Percentagem", "100"}}, std::nullopt, "100.0000"},
        {{{"Percentagem", "100,0001"}}, percentual, "100.0000"},
        {{{"Percentagem", "-1"}}, percentual, "100.0000"},
        {{{"Percentagem", "12,3456"}}, std::nullopt, "12.3450"},
        {{{"HoraVigenciaFinal", ""}}, QStringLiteral("Valor inválido no campo 'Hora de vigência final'"), "12.3450"},
        {{{"HoraVigenciaInicial", ""}},
         QStringLiteral("Valor inválido no campo 'Hora de vigência inicial'"),
         "12.3450"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(gravar(c.valores), c.erro) << c.guardado;
        // Read from the table rather than from the form, so a refused value that had still reached
        // the database would show.
        EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(Percentagem AS CHAR) FROM Desconto WHERE Id = :R"), {{"R", r}}),
                  QLatin1String(c.guardado));
    }

    // Successive discounts and combined sales never hold together; e-commerce and seat discounts
    // take neither, and an e-commerce rule loses its employees.
    EXPECT_EQ(gravar({{"Progressivo", "1"}, {"VendaCasada", "1"}}), std::nullopt);
    // Both options were asked for in one save and it passes without an error: the successive
    // discount stays and the combined sale is cleared, giving "10".
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Progressivo, VendaCasada) FROM Desconto WHERE Id = :R"), {{"R", r}}),
              QStringLiteral("10"));
    // Progressivo is still 1 from the save before, so the "001" below shows that turning on
    // e-commerce clears an option already stored, not just one typed in the same edit.
    EXPECT_EQ(gravar({{"ExclusivoWEB", "1"}}), std::nullopt);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Progressivo, VendaCasada, ExclusivoWEB) FROM Desconto WHERE Id = :R"),
                    {{"R", r}}),
              QStringLiteral("001"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM DescontoFuncionario")), 0);

    const int limite = RegraValida({.Tipo = QStringLiteral("Limite")});
    kyforms::LiberarForms();
    form = Abrir(limite);
    // Because gravar holds m by reference, pointing m at the new form's dataset is enough to
    // redirect it; without this line it would still use the dataset of the form just released.
    m = form->dsMestre;
    EXPECT_EQ(gravar({{"Progressivo", "1"}}),
              QStringLiteral("Não é possível ter descontos sucessivos para o tipo de desconto limite."));
}

// The pages and option boxes each kind of rule allows.
TEST_F(Regras, PaginasPorTipoDeRegra)
{
    // One kind of rule with what the form should allow for it: paginas lists the enabled scope
    // pages in assistant order, and caixas has one digit for each option box, 1 meaning enabled.
    struct Caso {
        const char* nome;
        TRegraTeste regra;
        int web;
        const char* paginas;
        const char* caixas; // web, progressivo, poltrona, casada
    };
    // A box can stay enabled while its own option is on, so that it can be turned off again:
    // "1010" for e-commerce keeps the web and seat boxes. A connection rule locks all four, and a
    // seat rule gains the Poltrona page but loses Aproveitamento.
    const Caso casos[] = {
        {"normal", {}, 0, "Linha,Categoria,Horario,Viagem,Itinerario,Aproveitamento,Agencia,Funcionario", "1111"},
        {"e-commerce", {}, 1, "Linha,Categoria,Horario,Viagem,Itinerario,Agencia,Funcionario", "1010"},
        {"conexão", {.ExclusivoConexao = 1}, 0, "Conexao,Itinerario", "0000"},
        {"poltronas",
         {.PermitirDesctoPoltrona = 1},
         0,
         "Linha,Categoria,Horario,Viagem,Itinerario,Poltrona,Agencia,Funcionario",
         "1010"},
        {"sucessivos",
         {.Progressivo = 1},
         0,
         "Linha,Categoria,Horario,Viagem,Itinerario,Aproveitamento,Agencia,Funcionario",
         "1110"},
    };
    for (const Caso& c : casos) {
        const int r = Regra(c.regra);
        // Set before Abrir, so that the form works out its pages and boxes from the stored flag as
        // it loads the rule.
        Exec(QStringLiteral("UPDATE Desconto SET ExclusivoWEB = :W WHERE Id = :R"), {{"W", c.web}, {"R", r}});
        TFCadDesconto* form = Abrir(r);
        QStringList paginas;
        for (WizardPage* p : form->Assistente->pages()) {
            const QString n = p->objectName();
            // The prefix test drops pagMestre, and the frequency and situation pages are left out
            // so that the table compares the scopes alone. The prefix has 11 characters, so
            // mid(11) turns "pagDescontoLinha" into "Linha".
            if (p->isPageEnabled() && n.startsWith(QStringLiteral("pagDesconto"))
                && !n.contains(QStringLiteral("Frequencia")) && !n.contains(QStringLiteral("Situacao")))
                paginas << n.mid(11);
        }
        EXPECT_EQ(paginas.join(QLatin1Char(',')), QLatin1String(c.paginas)) << c.nome;
        QString caixas;
        // The order of this list must match the digits of caixas; swapping two boxes here would
        // compare them with each other's expectation.
        for (TKyDBCheckBox* b :
             {form->chkExclusivoWEB, form->chkProgressivo, form->chkPermitirDescontoPoltrona, form->chkVendaCasada})
            caixas += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(caixas, QLatin1String(c.caixas)) << c.nome;
        kyforms::LiberarForms();
    }
}

// Runs the clone three times on one source rule: answered No, failing part of the way, and
// succeeding. Each run starts from what the one before left, so the counts also prove that the
// first two wrote nothing.
TEST_F(Regras, ClonarRegra)
{
    // The source is confirmed so that the 0 read from the copy further down proves that the clone
    // resets the flag instead of carrying it over.
    const int r = RegraValida({.Confirmado = 1});
    Exec(QStringLiteral("UPDATE Desconto SET Aproveitamento = 'BOM' WHERE Id = :R"), {{"R", r}});
    for (const QString& sql :
         {QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id, Tipo) VALUES (:R, 9731, 'EXCEÇÃO')"),
          QStringLiteral("INSERT INTO DescontoCategoria (Desconto_Id, TipoVeiculo_Id) VALUES (:R, 9732)"),
          QStringLiteral("INSERT INTO DescontoHorario (Desconto_Id, Horario_Id) VALUES (:R, 9731)"),
          QStringLiteral("INSERT INTO DescontoViagem (Desconto_Id, Viagem_Id) VALUES (:R, 9731)"),
          QStringLiteral("INSERT INTO DescontoItinerario (Desconto_Id, Seccionamento_Id_Inicial,"
                         " Seccionamento_Id_Final, Percentagem) VALUES (:R, 9731, 9733, 15)"),
          QStringLiteral("INSERT INTO DescontoAgencia (Desconto_Id, Seccionamento_Id_Agencia) VALUES (:R, 9734)"),
          QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (:R, 3, 10)")})
        Exec(sql, {{"R", r}});
    TFCadDesconto* form = Abrir(r);
    Mensagens m;
    m.respostas = {mrNo};
    form->mniClonarRegraDescontoClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Desconto")), 1);

    // A failure half-way leaves nothing.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalhaClone BEFORE INSERT ON DescontoItinerario FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    m.respostas = {mrYes};
    EXPECT_EQ(Erro([&] { form->mniClonarRegraDescontoClick(); }), QStringLiteral("SQL Error: falha de teste"));
    // The 3 is the source's own rule, line and situation rows; a copy left half done would raise
    // the sum.
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Desconto) + (SELECT COUNT(*) FROM DescontoLinha)"
                                    " + (SELECT COUNT(*) FROM DescontoSituacao)")),
              3);
    // The trigger must go before the next run, which has to insert the copied itinerary.
    Exec(QStringLiteral("DROP TRIGGER TesteFalhaClone"));

    // Texts pile up in m across runs; clearing them makes the two expected below the question and
    // the result of this clone alone.
    m.textos.clear();
    m.respostas = {mrYes};
    form->mniClonarRegraDescontoClick();
    // The copy is taken to be the rule with the highest id, as it is the last one inserted.
    const int copia = Contar(QStringLiteral("SELECT MAX(Id) FROM Desconto"));
    ASSERT_EQ(m.textos.size(), 2);
    EXPECT_EQ(m.textos[0], QStringLiteral("Deseja realmente clonar esta regra de desconto agora?"));
    EXPECT_EQ(m.textos[1], QStringLiteral("Operação concluída com sucesso.\rRegra de desconto ID = %1").arg(copia));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Descricao, Confirmado, Percentagem, Aproveitamento,"
                                   " MsgPassagem) FROM Desconto WHERE Id = :C"),
                    {{"C", copia}}),
              QStringLiteral("COPIA DA REGRA %1|0|10.0000|BOM|ZZ MENSAGEM").arg(r));
    // The source has a row in each of these tables, so the zeros at the end mean that agencies,
    // seats and frequencies are left behind on purpose of the rule, not for lack of data. The
    // itinerary is summed instead of counted, so 15.0000 proves both a single row and its
    // percentage.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM DescontoLinha WHERE Desconto_Id = :C"
                             " AND Tipo = 'EXCEÇÃO'), (SELECT COUNT(*) FROM DescontoCategoria WHERE Desconto_Id = :C),"
                             " (SELECT COUNT(*) FROM DescontoHorario WHERE Desconto_Id = :C),"
                             " (SELECT COUNT(*) FROM DescontoViagem WHERE Desconto_Id = :C),"
                             " (SELECT SUM(Percentagem) FROM DescontoItinerario WHERE Desconto_Id = :C),"
                             " (SELECT COUNT(*) FROM DescontoAgencia WHERE Desconto_Id = :C),"
                             " (SELECT COUNT(*) FROM DescontoPoltrona WHERE Desconto_Id = :C),"
                             " (SELECT COUNT(*) FROM DescontoFrequencia WHERE Desconto_Id = :C))"),
              {{"C", copia}}),
        QStringLiteral("1|1|1|1|15.0000|0|0|0"));
    EXPECT_EQ(Situacoes(copia), QStringLiteral("Normal/Regra de desconto clonada a partir da regra ID = %1").arg(r));
    EXPECT_EQ(form->RegraAtual(), r) << "the form stays on the source rule";
}

// A pending rule goes with everything that hangs on it, or nothing goes; a confirmed one stays.
TEST_F(Regras, ExcluirRegra)
{
    const int r = RegraValida();
    const int fViagem = Frequencia(r, true);
    // The last argument makes the period a cancelled one, which gives the delete a VigenciaCancel
    // row to take along.
    Periodo(fViagem, "'2030-01-01'", "'2030-01-31'", true);
    for (const QString& sql :
         {QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) VALUES (:R, 9731)"),
          QStringLiteral("INSERT INTO DescontoConexao (Desconto_Id, HorarioConexao_Id) VALUES (:R, 9731)"),
          QStringLiteral("INSERT INTO DescontoFuncionario (Desconto_Id, Pessoa_Id_Funcionario) VALUES (:R, 9735)"),
          QStringLiteral("INSERT INTO DescontoAproveitamento (Desconto_Id, Tipo, Percentagem) VALUES (:R, 'BOM', 5)"),
          QStringLiteral("INSERT INTO DescontoAproveitamentoSeccionamento (Desconto_Id, Seccionamento_Id)"
                         " VALUES (:R, 9731)"),
          QStringLiteral("INSERT INTO DescontoPoltrona (Desconto_Id, Poltrona, Percentagem) VALUES (:R, 3, 10)")})
        Exec(sql, {{"R", r}});
    // A second rule that the delete of the first must not touch; it is confirmed later for the
    // refusal at the end.
    const int outra = RegraValida();
    const QString contagem = QStringLiteral(
        "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM Desconto), (SELECT COUNT(*) FROM DescontoLinha)"
        " + (SELECT COUNT(*) FROM DescontoConexao) + (SELECT COUNT(*) FROM DescontoFuncionario)"
        " + (SELECT COUNT(*) FROM DescontoAproveitamento) + (SELECT COUNT(*) FROM DescontoAproveitamentoSeccionamento)"
        " + (SELECT COUNT(*) FROM DescontoPoltrona), (SELECT COUNT(*) FROM Frequencia),"
        " (SELECT COUNT(*) FROM Vigencia), (SELECT COUNT(*) FROM VigenciaCancel),"
        " (SELECT COUNT(*) FROM DescontoSituacao))");
    // Two rules; six list rows; three frequencies and three periods, one for each valid rule plus
    // the travel one; one cancellation; two situations.
    ASSERT_EQ(Texto(contagem), QStringLiteral("2|6|3|3|1|2"));
    TFCadDesconto* form = Abrir(r);
    Mensagens m(mrYes);

    // Fails the delete at the situation rows, so the unchanged counts show that whatever had been
    // removed by then was rolled back.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalhaExclusao BEFORE DELETE ON DescontoSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }));
    EXPECT_EQ(Texto(contagem), QStringLiteral("2|6|3|3|1|2"));
    Exec(QStringLiteral("DROP TRIGGER TesteFalhaExclusao"));

    form->dsMestre->Delete();
    // What remains is the other rule with its frequency, period and situation. The six list rows
    // and the cancellation all belonged to the deleted one.
    EXPECT_EQ(Texto(contagem), QStringLiteral("1|0|1|1|0|1"));
    kyforms::LiberarForms();

    // Confirmed in the table before the form opens, so the rule is already loaded as confirmed
    // when Delete is tried.
    Exec(QStringLiteral("UPDATE Desconto SET Confirmado = 1 WHERE Id = :R"), {{"R", outra}});
    form = Abrir(outra);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), SMsgRegraConfirmada);
    EXPECT_EQ(Texto(contagem), QStringLiteral("1|0|1|1|0|1"));
}

} // namespace
