// The pass registry over the real tables: a new pass with its kind by right, the boarding-help
// rule and its first situation; the institution limited by the parameter; "Confirmar" with its
// prerequisites, question, password and number check; "Voltar pendente"; the confirmed pass
// frozen; stretches within the pass's states and "Todos"; periods through the validity dialog;
// a new situation through its dialog; a delete that takes every detail or nothing; and the
// "Pessoas" pop-up menu that reaches the screens.

#include "KyDBCtrls.h"
#include "KyZFindDlg.h"
#include "uAbridores.h"
#include "uCadPessoa.h"
#include "uCadPessoaPasse.h"
#include "uPessoaPasseSituacaoDlg.h"
#include "uRelPessoaPasse.h"
#include "uVigenciaDataDlg.h"

#include "pessoas_passe_apoio.h"

namespace passeTestes {

using lugares::Contar;
using lugares::Erro;
using lugares::Texto;

const QString SConfirmado = QStringLiteral("Este registro já foi confirmado.");

class CadPasse : public PasseTeste {
protected:
    // Opens the registry and narrows its master to one pass, so the pass must already be in the
    // table. The count check is an EXPECT because a GoogleTest ASSERT cannot be used in a function
    // that returns a value; on a wrong id the test goes on and fails again further down.
    static TFCadPessoaPasse* Abrir(int passe)
    {
        TFCadPessoaPasse* form = ExibirCadPessoaPasse();
        form->Filtrar(form->dsMestre, QStringLiteral("PessoaPasse.Id = ") + QString::number(passe));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
    // QString::arg replaces every "%1" at once, so a query may name the pass in several places, as
    // the seven counts in ExclusaoLevaTodosOsDetalhes do, and still take a single argument.
    static QString Linha(const QString& sql, int passe) { return Texto(sql.arg(passe)); }
};

// A new pass takes its kind from the right, the issue date and number as stored, the kind of help
// only with the need for it, and its first situation "Normal" in the save's transaction.
TEST_F(CadPasse, NovoPasse)
{
    lugares::Direito("actPassePermiteTodosTipos", false);
    TFCadPessoaPasse* form = ExibirCadPessoaPasse();
    TKyZDataSet* ds = form->dsMestre;
    ds->Insert();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Deficiente"));
    form->HabilitarPaginas();
    EXPECT_TRUE(form->cbxTipo->ReadOnly());
    EXPECT_TRUE(form->chkObrigatorioAcompanhante->isVisibleTo(form));
    EXPECT_FALSE(form->edtNumero->ReadOnly());
    ds->Cancel();

    // The right changes while the screen stays open, and the next Insert already starts as
    // "Normal" with the kind editable. The right therefore has to be looked up for each insert,
    // not kept from when the screen was opened.
    lugares::Direito("actPassePermiteTodosTipos", true);
    ds->Insert();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Normal"));
    EXPECT_FALSE(form->cbxTipo->ReadOnly());
    EXPECT_FALSE(form->chkObrigatorioAcompanhante->isVisibleTo(form));
    // Typed in lower case on purpose: the row read back after the save must hold "AB-12". The two
    // codes typed next must bring the names of the institution and the beneficiary at once, before
    // anything is saved.
    ds->FieldByName(QStringLiteral("Numero")).setText(QStringLiteral("ab-12"));
    ds->FieldByName(QStringLiteral("Instituicao_Id")).setText(QStringLiteral("9961"));
    ds->FieldByName(QStringLiteral("Beneficiario_Id")).setText(QStringLiteral("9963"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Instituicao_NomeUsual")).AsString(), QStringLiteral("ASSOCIACAO"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Beneficiario_Nome")).AsString(), QStringLiteral("ZZ BENEFICIARIA UM"));

    // With the need, the kind of help is asked for; without it, whatever kind there was goes.
    ds->FieldByName(QStringLiteral("NecessidadeDeAuxilioNoEmbarque")).setText(QStringLiteral("SIM"));
    EXPECT_TRUE(form->cbxTipoDeAuxilioNoEmbarque->isEnabled());
    // The refused Post leaves the record in insertion, so the lines below go on filling in the
    // same pass.
    EXPECT_EQ(Erro([&] { ds->Post(); }),
              QStringLiteral("O campo 'Tipo de auxílio para o embarque?' deve ter um valor"));
    ds->FieldByName(QStringLiteral("TipoDeAuxilioNoEmbarque")).setText(QStringLiteral("Cadeirante"));
    // Answering "Não" must empty the kind chosen on the line above and disable its box
    // immediately, without waiting for the save.
    ds->FieldByName(QStringLiteral("NecessidadeDeAuxilioNoEmbarque")).setText(QStringLiteral("Não"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoDeAuxilioNoEmbarque")).IsNull());
    EXPECT_FALSE(form->cbxTipoDeAuxilioNoEmbarque->isEnabled());
    // Puts a kind back while the need is still "Não". The stored row must nevertheless have no
    // kind, which proves that the save applies the rule itself and does not depend on the field
    // having been cleared on screen.
    ds->ForceValue(QStringLiteral("TipoDeAuxilioNoEmbarque"), Variant(2));
    ds->Post();

    const int id = ds->FieldByName(QStringLiteral("Id")).AsInteger();
    // CONCAT_WS skips NULL arguments, so a missing kind would simply vanish from the text; IFNULL
    // turns it into a visible "nulo". The date comparison yields 1 when the issue date is today.
    EXPECT_EQ(
        Linha(QStringLiteral("SELECT CONCAT_WS('|', Numero, Tipo, DataEmissao = CURRENT_DATE, Pessoa_Id_Instituicao,"
                             " Pessoa_Id_Beneficiario, Confirmado, NecessidadeDeAuxilioNoEmbarque,"
                             " IFNULL(TipoDeAuxilioNoEmbarque, 'nulo')) FROM PessoaPasse WHERE Id = %1"),
              id),
        QStringLiteral("AB-12|Normal|1|9961|9963|0|0|nulo"));
    // GROUP_CONCAT joins all the situations of the pass, so equality with a single entry also
    // proves that the save wrote exactly one.
    EXPECT_EQ(Linha(QStringLiteral(
                        "SELECT GROUP_CONCAT(CONCAT_WS('|', Situacao, Obs, Usuario_Id, DataOperacao = CURRENT_DATE))"
                        " FROM PessoaPasseSituacao WHERE PessoaPasse_Id = %1"),
                    id),
              QStringLiteral("Normal|Sistema|9970|1"));
    // The situation is written to another table, yet the master record must show it right after
    // the save, with no reopening.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Normal"));
    // The number is typed only while inserting; companions are not edited here.
    EXPECT_TRUE(form->edtNumero->ReadOnly());
    EXPECT_TRUE(form->pagUF->isPageEnabled() && form->pagVigencia->isPageEnabled());
    EXPECT_FALSE(form->pagAcompanhante->isPageEnabled());
}

// Without the right to choose institutions only the parameter's persons are accepted, and a
// parameter that is not a list of numbers is refused naming it.
TEST_F(CadPasse, InstituicaoDoParametro)
{
    lugares::Direito("actPassePermiteInstituicao", false);
    TFCadPessoaPasse* form = ExibirCadPessoaPasse();
    TKyZDataSet* ds = form->dsMestre;
    ds->Insert();
    // The same record stays in insertion for the whole test, and this reference takes each
    // attempt. A refused code must leave the field as it was: null after the first refusal, 9961
    // after the later ones.
    Field& instituicao = ds->FieldByName(QStringLiteral("Instituicao_Id"));
    EXPECT_EQ(Erro([&] { instituicao.setText(QStringLiteral("9962")); }),
              QStringLiteral("Pessoa não cadastrada ou indisponível: 9962"));
    EXPECT_TRUE(instituicao.IsNull());
    instituicao.setText(QStringLiteral("9961"));
    EXPECT_EQ(instituicao.AsInteger(), 9961);

    for (const char* valor : {"9961,9962 OR 1=1", "9961;9962"}) {
        // The parameter is changed under an open screen and the next typed code already meets the
        // new value, so it has to be read at each check.
        KyExecSQL(C(), QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'PasseInstituicaoPermitida'"),
                  {{"V", QString::fromLatin1(valor)}});
        // Works out the part the message must name. "9961,9962 OR 1=1" gives "9962 OR 1=1", what
        // follows the last comma; "9961;9962" has no comma and comes back whole. In the first case
        // 9961 is a good number, but one bad part refuses the entire list.
        const QString parte = QString::fromLatin1(valor).section(QLatin1Char(','), -1).trimmed();
        EXPECT_EQ(Erro([&] { instituicao.setText(QStringLiteral("9962")); }),
                  QStringLiteral("Valor inválido no parâmetro PasseInstituicaoPermitida: ") + parte)
            << valor;
    }
    EXPECT_EQ(instituicao.AsInteger(), 9961);

    // The parameter still holds the malformed "9961;9962" here. That 9962 is now accepted shows
    // that the right bypasses the parameter altogether, not merely its list of persons.
    lugares::Direito("actPassePermiteInstituicao", true);
    instituicao.setText(QStringLiteral("9962"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Instituicao_Nome")).AsString(), QStringLiteral("ZZ OUTRA INSTITUICAO"));
    ds->Cancel();
}

// "Confirmar" needs a period and a state before it asks; it goes on only on Yes and the right
// password; the save's number check holds; a confirmed pass and its details are frozen.
TEST_F(CadPasse, Confirmar)
{
    const int passe = Passe("C1");
    TFCadPessoaPasse* form = Abrir(passe);
    // Reads the table and not the dataset, so that the stored state and the one on screen can be
    // checked separately after a refusal.
    const auto confirmado = [&] {
        return Contar(QStringLiteral("SELECT Confirmado FROM PessoaPasse WHERE Id = ") + QString::number(passe));
    };
    {
        // The pass starts with neither period nor state. The period is missed first; once it is
        // added, the same click moves on to the missing state. No message may have been recorded
        // by then, since both checks come before the question.
        Mensagens m;
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }), QStringLiteral("Falta informar a vigência do passe."));
        Vigencia(passe, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }),
                  QStringLiteral("Falta informar as UFs permitidas para o respectivo passe."));
        EXPECT_TRUE(m.textos.isEmpty()) << "refused before the question";
    }
    UF(passe, kUFA);
    const QString pergunta =
        QStringLiteral("Esta operação confirma o registro.\rNão será possível alterá-lo ou excluí-lo"
                       " após a confirmação.\r\rConfirma o registro agora?");
    {
        // Two ways of giving up: the first click stops at "No", the second gets past the question
        // but not past the password. The flag is read from the table only after both.
        Mensagens m;
        m.respostas = {mrNo};
        form->mniConfirmarClick();
        EXPECT_EQ(m.textos, QStringList{pergunta});
        ResponderSenha(QString());
        form->mniConfirmarClick();
        EXPECT_EQ(confirmado(), 0);
    }
    // Another confirmed pass in force holds the number: the confirmation is refused and undone.
    const int outro = Passe("C1", kInstituicao, true);
    // Both bounds are NULL, which leaves the period open at both ends and so covering today.
    // Together with the confirmed flag, this makes the other pass hold number C1 at the same
    // institution.
    Vigencia(outro, QStringLiteral("NULL"), QStringLiteral("NULL"));
    {
        // No answer is queued here and the last click of this block still confirms, so a question
        // without a scripted answer counts as Yes. The password, by contrast, is supplied again
        // before each click.
        Mensagens m;
        ResponderSenha(kSenha);
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }),
                  QStringLiteral("Já existe um passe com o mesmo número para esta instituição."));
        // A refused confirmation must leave nothing behind: the dataset is back to browsing and
        // the flag is 0 both on screen and in the table. Otherwise the user would see a confirmed
        // pass, or stay in an edit never asked for.
        EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 0);
        EXPECT_EQ(confirmado(), 0);
        // Cancelling the other pass releases the number although its period is still open, and the
        // same click on the same screen now succeeds.
        Situacao(outro, "Cancelado");
        ResponderSenha(kSenha);
        form->mniConfirmarClick();
        EXPECT_EQ(confirmado(), 1);
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).Text(), QStringLiteral("Sim"));
    }
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), SConfirmado);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), SConfirmado);
    EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }), SConfirmado);
    form->Assistente->setActivePage(form->pagUF);
    EXPECT_EQ(Erro([&] { form->dsUF->Insert(); }), SConfirmado);
    EXPECT_EQ(Erro([&] { form->dsUF->Delete(); }), SConfirmado);
    EXPECT_EQ(Erro([&] { form->navUFTodosClick(); }), SConfirmado);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaPasseUF WHERE PessoaPasse_Id = ") + QString::number(passe)),
        1);
}

// A change that reached the screen before another workstation confirmed the pass is refused by
// the save itself.
TEST_F(CadPasse, ConfirmadoPorOutraEstacaoNaoSeAltera)
{
    const int passe = Passe("E1");
    TFCadPessoaPasse* form = Abrir(passe);
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("Observacao")).setAsString(QStringLiteral("ALTERADO"));
    // The flag is set straight in the table after Edit has begun, so the open record still
    // believes the pass is pending. A save that trusted its own copy would go through; it has to
    // look at the table again.
    KyExecSQL(C(), QStringLiteral("UPDATE PessoaPasse SET Confirmado = 1 WHERE Id = :Id"), {{"Id", passe}});
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), SConfirmado);
    EXPECT_EQ(Texto(QStringLiteral("SELECT IFNULL(Obs, '') FROM PessoaPasse WHERE Id = ") + QString::number(passe)),
              QString());
    // The refused Post leaves the record in edit, so the change is dropped before the screen goes
    // away.
    form->dsMestre->Cancel();
}

// "Voltar pendente" shows only with its right and reopens a confirmed pass after Yes and the
// password; a pending pass is left alone.
TEST_F(CadPasse, VoltarPendente)
{
    const int passe = Passe("P1", kInstituicao, true);
    lugares::Direito("actVoltarPendente", false);
    TFCadPessoaPasse* form = Abrir(passe);
    form->HabilitarPaginas();
    EXPECT_FALSE(form->mniVoltarPendente->isVisible());
    lugares::Direito("actVoltarPendente", true);
    // The menu item follows the right only when the pages are enabled again, hence the second call
    // after the right is given.
    form->HabilitarPaginas();
    EXPECT_TRUE(form->mniVoltarPendente->isVisible());

    Mensagens m;
    m.respostas = {mrNo};
    form->mniVoltarPendenteClick();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Voltar este registro pendente?")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PessoaPasse WHERE Id = ") + QString::number(passe)), 1);
    ResponderSenha(kSenha);
    form->mniVoltarPendenteClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM PessoaPasse WHERE Id = ") + QString::number(passe)), 0);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 0);
    // Now pending: nothing is asked.
    m.textos.clear();
    // The recorded texts pile up from click to click. They were emptied just before this one, so
    // an empty list proves that this click asked nothing.
    form->mniVoltarPendenteClick();
    EXPECT_TRUE(m.textos.isEmpty());
}

// A stretch lies in one of the pass's states (the code zero-filled); a state with a stretch stays;
// "Todos" adds each missing state of the country once.
TEST_F(CadPasse, TrechosNasUFsDoPasse)
{
    const QString foraDasUFs = QStringLiteral("Para definir o trecho é preciso informar a UF referente.");
    const int passe = Passe("T1");
    TFCadPessoaPasse* form = Abrir(passe);
    form->Assistente->setActivePage(form->pagTrecho);
    TKyZDataSet* trecho = form->dsTrecho;
    trecho->Insert();
    // The field reference is kept across the Post and the second Insert below, and serves both
    // records.
    Field& codigo = trecho->FieldByName(QStringLiteral("Seccionamento_Codigo"));
    EXPECT_EQ(Erro([&] { codigo.setText(QStringLiteral("93")); }), foraDasUFs) << "no state yet";
    // The state is added behind the open insertion, and code 93, refused a moment ago, is then
    // accepted. The rule must therefore query the pass's states at each typed code.
    UF(passe, kUFA);
    EXPECT_EQ(Erro([&] { codigo.setText(QStringLiteral("94")); }), foraDasUFs) << "a section of ZB";
    codigo.setText(QStringLiteral("93"));
    EXPECT_EQ(trecho->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(), kSecaoA);
    EXPECT_EQ(codigo.AsString(), QStringLiteral("0093"));
    EXPECT_EQ(trecho->FieldByName(QStringLiteral("Seccionamento_UFSigla")).AsString(), QStringLiteral("ZA"));
    trecho->Post();
    trecho->Insert();
    codigo.setText(QStringLiteral("93"));
    // Clearing the code must also clear the section it had found; otherwise the record would keep
    // an invisible Seccionamento_Id and could be saved with a stretch the user had removed.
    codigo.setText(QString());
    EXPECT_TRUE(trecho->FieldByName(QStringLiteral("Seccionamento_Id")).IsNull());
    trecho->Cancel();

    form->Assistente->setActivePage(form->pagUF);
    ASSERT_EQ(form->dsUF->RecordCount(), 1);
    // The stretch posted above lies in ZA, the only state of the pass, and that is what blocks
    // this delete.
    EXPECT_EQ(Erro([&] { form->dsUF->Delete(); }),
              QStringLiteral("Não é permitido excluir esta UF. Existem trechos relacionados a ela."));

    const lugares::AjustesBuscaTemporarios ajustes;
    // The country is chosen in advance because the click below opens the search and needs its
    // answer ready.
    lugares::EscolherNaBusca(QStringLiteral("ZZ PAIS"));
    form->navUFTodosClick();
    lugares::Processar();
    // ZA was already in the pass before the click. It appears once in the result, so only ZB and
    // ZC were added; a blind insertion of the whole country would give ZA twice.
    EXPECT_EQ(Linha(QStringLiteral("SELECT GROUP_CONCAT(UF.Sigla ORDER BY UF.Sigla) FROM PessoaPasseUF"
                                   " JOIN UF ON UF.Id = PessoaPasseUF.UF_Id WHERE PessoaPasse_Id = %1"),
                    passe),
              QStringLiteral("ZA,ZB,ZC"));
    EXPECT_EQ(form->dsUF->RecordCount(), 3);
}

// Periods through the validity dialog: the reason for an end, a final date before the start and
// an overlap keep the dialog open; the period's row and its link are written together.
TEST_F(CadPasse, VigenciasPeloDialogo)
{
    const int passe = Passe("V1");
    Vigencia(passe, QStringLiteral("'2026-03-01'"), QStringLiteral("'2026-03-31'"));
    TFCadPessoaPasse* form = Abrir(passe);
    form->Assistente->setActivePage(form->pagVigencia);
    ASSERT_EQ(form->dsVigencia->RecordCount(), 1);
    const auto data = [](int a, int m, int d) { return TDateTime::fromDate(a, m, d); };

    Mensagens m;
    QStringList erros;
    // The handler has to be in place before Insert is called: Insert opens the dialog, and the
    // handler is what fills it in and closes it.
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        DataSet& ds = *dlg->DataSet();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ObsInicial")).AsString(), QStringLiteral("Primeira vigência"));
        // Presses OK and notes the outcome, with "-" for an accepted attempt. The errors are
        // cleared first so each entry belongs to one attempt, and the list is compared only after
        // the dialog has gone.
        const auto ok = [&] {
            m.erros.clear();
            dlg->setModalResult(mrOk);
            lugares::Processar();
            erros << (m.erros.isEmpty() ? QStringLiteral("-") : m.erros.join(QLatin1Char('|')));
        };
        // Starts on 31 March, the last day of the existing period. Sharing that single day is
        // enough for an overlap, because both bounds count as part of the period.
        ds.FieldByName(QStringLiteral("DataInicial")).setAsDateTime(data(2026, 3, 31));
        ds.FieldByName(QStringLiteral("DataFinal")).setAsDateTime(data(2026, 4, 30));
        ds.FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("fim do ano letivo"));
        ok();
        // Moves the start to 1 May while the end stays at 30 April, so the dates are reversed.
        ds.FieldByName(QStringLiteral("DataInicial")).setAsDateTime(data(2026, 5, 1));
        ok();
        // 1 April follows the March period directly and is free of overlap. With the dates now
        // right, the only thing left to refuse is the end date without its reason.
        ds.FieldByName(QStringLiteral("DataInicial")).setAsDateTime(data(2026, 4, 1));
        ds.FieldByName(QStringLiteral("ObsFinal")).Clear();
        ok();
        ds.FieldByName(QStringLiteral("ObsFinal")).setAsString(QStringLiteral("fim do ano letivo"));
        ok();
        // Closes a dialog that stayed open against expectation, so that a failure shows up in the
        // comparisons and does not leave the test waiting.
        closeIfOpen(*dlg);
    });
    form->dsVigencia->Insert();
    EXPECT_EQ(erros, (QStringList{QStringLiteral("A vigência informada inclui datas que já estão em outra vigência."),
                                  QStringLiteral("Período inválido."),
                                  QStringLiteral("O campo 'Motivo para fim' não pode ficar em branco."),
                                  QStringLiteral("-")}));
    const QString periodos = QStringLiteral(
        "SELECT GROUP_CONCAT(CONCAT_WS('|', Vigencia.DataInicial, Vigencia.DataFinal, Vigencia.ObsInicial,"
        " IFNULL(Vigencia.ObsFinal, '')) ORDER BY Vigencia.DataInicial SEPARATOR ',')"
        " FROM PessoaPasseVigencia JOIN Vigencia ON Vigencia.Id = PessoaPasseVigencia.Vigencia_Id"
        " WHERE PessoaPasseVigencia.PessoaPasse_Id = %1");
    EXPECT_EQ(Linha(periodos, passe),
              QStringLiteral("2026-03-01|2026-03-31|X|,2026-04-01|2026-04-30|PRIMEIRA VIGÊNCIA|FIM DO ANO LETIVO"));

    // Changing the new period rewrites its own row.
    ASSERT_TRUE(form->dsVigencia->Locate(QStringLiteral("ObsInicial"), Variant(QStringLiteral("PRIMEIRA VIGÊNCIA"))));
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFVigenciaDataDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->DataSet()->FieldByName(QStringLiteral("DataFinal")).setAsDateTime(data(2026, 5, 15));
        dlg->setModalResult(mrOk);
        lugares::Processar();
        closeIfOpen(*dlg);
    });
    // Edit opens the same dialog as Insert, so its handler was also set beforehand. The row was
    // located by its upper-case text, as the save stored it.
    form->dsVigencia->Edit();
    EXPECT_EQ(Linha(periodos, passe),
              QStringLiteral("2026-03-01|2026-03-31|X|,2026-04-01|2026-05-15|PRIMEIRA VIGÊNCIA|FIM DO ANO LETIVO"));
    // The query above goes through the link table and would not see a period left without a link.
    // Counting in Vigencia itself shows that the edit did not write a second row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia WHERE ObsInicial = 'PRIMEIRA VIGÊNCIA'")), 1);
}

// "Nova" on the situation page: only for a confirmed pass, after the password; the dialog keeps
// itself open on every refusal and appends the situation on OK.
TEST_F(CadPasse, NovaSituacao)
{
    const int passe = Passe("S1");
    Situacao(passe, "Normal");
    TFCadPessoaPasse* form = Abrir(passe);
    form->Assistente->setActivePage(form->pagSituacao);
    EXPECT_EQ(Erro([&] { form->navSituacaoNovaClick(); }), QStringLiteral("Este registro não foi confirmado."));
    // Confirmed directly in the table with the screen still open; the next click gets through, so
    // the check reads the stored flag.
    KyExecSQL(C(), QStringLiteral("UPDATE PessoaPasse SET Confirmado = 1 WHERE Id = :Id"), {{"Id", passe}});

    Mensagens m;
    QStringList erros;
    whenModal([&](QWidget* w) {
        auto* senha = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(senha, nullptr);
        // The handler for the situation dialog is registered from within the password one, before
        // the password is accepted, because that dialog appears only once the password has passed.
        whenModal(
            [&](QWidget* w2) {
                auto* dlg = qobject_cast<TFPessoaPasseSituacaoDlg*>(w2);
                ASSERT_NE(dlg, nullptr);
                EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Situação do passe"));
                const auto ok = [&](int situacao, const char* motivo) {
                    m.erros.clear();
                    dlg->cbxSituacao->setItemIndex(situacao);
                    dlg->edtMotivo->setText(QString::fromUtf8(motivo));
                    dlg->setModalResult(mrOk);
                    lugares::Processar();
                    erros << (m.erros.isEmpty() ? QStringLiteral("-") : m.erros.join(QLatin1Char('|')));
                };
                // Four attempts in the order of the expected errors: no situation chosen; index 1,
                // "Normal", which is already the current one; index 2 without a reason; and index
                // 2 with a reason, stored as "Bloqueado".
                ok(-1, "X");
                ok(1, "DE NOVO");
                ok(2, "");
                ok(2, "DOCUMENTO VENCIDO");
                closeIfOpen(*dlg);
            },
            senha);
        senha->edtSenha->setText(kSenha);
        senha->setModalResult(mrOk);
        lugares::Processar();
    });
    form->navSituacaoNovaClick();
    EXPECT_EQ(erros, (QStringList{QStringLiteral("O campo 'Situação' não pode ficar em branco."),
                                  QStringLiteral("Esta situação já está ativa."),
                                  QStringLiteral("O campo 'Motivo' não pode ficar em branco"), QStringLiteral("-")}));
    EXPECT_EQ(
        Linha(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', Situacao, Obs) ORDER BY Id) FROM PessoaPasseSituacao"
                             " WHERE PessoaPasse_Id = %1"),
              passe),
        QStringLiteral("Normal/X,Bloqueado/DOCUMENTO VENCIDO"));
    // Both the history page and the master record must show the new situation without the pass
    // being reopened.
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Bloqueado"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Bloqueado"));
}

// The situation page shows the 15 newest situations, oldest first, standing on the current one.
TEST_F(CadPasse, QuinzeSituacoesMaisRecentes)
{
    const int passe = Passe("Q1");
    const int outro = Passe("Q2");
    // Seventeen situations against a limit of fifteen leave numbers 3 to 17. The other pass gets
    // its rows in between, so a limit applied before filtering by pass would bring fewer than
    // fifteen here.
    for (int i = 1; i <= 17; ++i) {
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO PessoaPasseSituacao (PessoaPasse_Id, Situacao, Obs) VALUES (:P, 'Normal', :O)"),
            {{"P", passe}, {"O", QString::number(i)}});
        Situacao(outro, "Normal");
    }
    TFCadPessoaPasse* form = Abrir(passe);
    form->Assistente->setActivePage(form->pagSituacao);
    TKyZDataSet* s = form->dsSituacao;
    ASSERT_EQ(s->RecordCount(), 15);
    EXPECT_EQ(s->FieldByName(QStringLiteral("Obs")).AsString(), QStringLiteral("17"));
    s->First();
    EXPECT_EQ(s->FieldByName(QStringLiteral("Obs")).AsString(), QStringLiteral("3"));
}

// A pass goes with its situations, states, stretches, categories, companions and periods (with
// their cancellations) in one transaction; a delete refused at its last step keeps them all.
TEST_F(CadPasse, ExclusaoLevaTodosOsDetalhes)
{
    // Gives a pass at least one row in each detail table. The counts come out as 1,2,2,1,1,1,2:
    // the pass, two situations, two states, one stretch, one category, one companion and two
    // periods, the first of them cancelled.
    const auto povoar = [](int passe) {
        Situacao(passe, "Normal");
        Situacao(passe, "Bloqueado");
        UF(passe, kUFA);
        UF(passe, kUFB);
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO PessoaPasseSeccionamento (PessoaPasse_Id, Seccionamento_Id) VALUES (:P, 9931)"),
            {{"P", passe}});
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO PessoaPasseCategoria (PessoaPasse_Id, TipoVeiculo_Id) VALUES (:P, 9941)"),
                  {{"P", passe}});
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO PessoaPasseAcompanhante (PessoaPasse_Id, Nome) VALUES (:P, 'ZZ ACOMPANHANTE')"),
            {{"P", passe}});
        Vigencia(passe, QStringLiteral("'2025-01-01'"), QStringLiteral("'2025-12-31'"), true);
        Vigencia(passe, QStringLiteral("'2026-01-01'"), QStringLiteral("NULL"));
    };
    const QString detalhes =
        QStringLiteral("SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM PessoaPasse WHERE Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseSituacao WHERE PessoaPasse_Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseUF WHERE PessoaPasse_Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseSeccionamento WHERE PessoaPasse_Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseCategoria WHERE PessoaPasse_Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseAcompanhante WHERE PessoaPasse_Id = %1),"
                       " (SELECT COUNT(*) FROM PessoaPasseVigencia WHERE PessoaPasse_Id = %1))");
    const int passe = Passe("X1");
    // An identical neighbour, whose counts must be unchanged at the end; a delete missing its
    // filter by pass would show up there.
    const int vizinho = Passe("X2");
    povoar(passe);
    povoar(vizinho);
    // The period ids are taken before the delete, since the link rows that lead to them go with
    // the pass. With the ids kept, leftover periods and cancellations can still be counted: 2 and
    // 1 before, 0 and 0 after.
    const QString periodos = Linha(QStringLiteral("SELECT GROUP_CONCAT(Vigencia_Id) FROM PessoaPasseVigencia"
                                                  " WHERE PessoaPasse_Id = %1"),
                                   passe);
    const QString periodosRestantes =
        QStringLiteral("SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM Vigencia WHERE Id IN (%1)),"
                       " (SELECT COUNT(*) FROM VigenciaCancel WHERE Vigencia_Id IN (%1)))")
            .arg(periodos);
    ASSERT_EQ(Linha(detalhes, passe), QStringLiteral("1,2,2,1,1,1,2"));
    ASSERT_EQ(Texto(periodosRestantes), QStringLiteral("2,1"));

    TFCadPessoaPasse* form = Abrir(passe);
    // Makes the database refuse the delete of the pass row itself, so details already deleted must
    // be rolled back. The trigger is created before the delete begins because in MySQL such a
    // statement commits any open transaction on its connection.
    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER ZZ_PassePreso BEFORE DELETE ON PessoaPasse FOR EACH ROW"
                                              " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'passe preso'")});
    // Erro returns the message and does not let the exception escape, so the trigger is dropped
    // even though the delete fails.
    const auto erro = Erro([&] { form->dsMestre->Delete(); });
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER ZZ_PassePreso")});
    EXPECT_TRUE(erro.has_value() && erro->contains(QStringLiteral("passe preso"))) << (erro ? erro->toStdString() : "");
    EXPECT_EQ(Linha(detalhes, passe), QStringLiteral("1,2,2,1,1,1,2"));
    EXPECT_EQ(Texto(periodosRestantes), QStringLiteral("2,1"));

    // The second attempt starts from a newly opened screen, so it does not depend on what the
    // refused delete left in the datasets.
    lugares::LiberarForms();
    form = Abrir(passe);
    form->dsMestre->Delete();
    EXPECT_EQ(Linha(detalhes, passe), QStringLiteral("0,0,0,0,0,0,0"));
    EXPECT_EQ(Texto(periodosRestantes), QStringLiteral("0,0"));
    EXPECT_EQ(Linha(detalhes, vizinho), QStringLiteral("1,2,2,1,1,1,2"));
}

// The person registry offers the pass screens from its pop-up menu while their openers are in
// the program.
TEST_F(CadPasse, OferecidoNoMenuDePessoas)
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ApiOrvitaAccount_Enabled', 'N'),"
                       " ('HabilitarIntermediacao', 'N')"),
    });
    // Registers both openers as empty, so the menu starts out without the pass screens even if
    // they had been registered earlier in the same run.
    RegistrarAbridor(QStringLiteral("ExibirCadPessoaPasse"), {});
    RegistrarAbridor(QStringLiteral("ExibirRelPessoaPasse"), {});
    TFCadPessoa* pessoas = ExibirCadPessoa();
    auto* passes = pessoas->findChild<QAction*>(QStringLiteral("mniCadPasse"));
    auto* relatorio = pessoas->findChild<QAction*>(QStringLiteral("mniRelPasses"));
    ASSERT_TRUE(passes && relatorio);
    EXPECT_FALSE(passes->isVisible() || relatorio->isVisible());
    // The person screen is already open when the openers arrive, and its items must appear without
    // it being reopened.
    RegistrarPessoaPasse();
    EXPECT_TRUE(passes->isVisible() && passes->isEnabled() && relatorio->isVisible());
    passes->trigger();
    relatorio->trigger();
    EXPECT_NE(FindForm<TFCadPessoaPasse>(), nullptr);
    EXPECT_NE(FindForm<TFRelPessoaPasse>(), nullptr);
}

} // namespace passeTestes
