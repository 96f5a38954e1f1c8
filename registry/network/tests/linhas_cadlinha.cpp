// The line registry offscreen on the real tables: how it opens, the master's rules, the prefix
// password with its log rows written with the prefix, the stretch chain saved with the line's
// kilometres, and the itinerary page's own commands.

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyZFindDlg.h"
#include "uCadLinha.h"
#include "uConsultaDlg.h"
#include "uLinhaSelecaoDlg.h"
#include "uTrechoRotaDlg.h"

#include "linhas_apoio.h"

#include <QTabWidget>

namespace linhasCadlinha {

using namespace linhas;

class CadLinha : public Rede {
protected:
    // The number becomes an SQL condition such as "Linha.Id = 9401", so the form opens on that one
    // line. An open form is reused, not built again, so pointers from earlier calls still hold.
    TFCadLinha* Abrir(int linha = kLinha)
    {
        return TFBaseAssDB::ClassExibir<TFCadLinha>(QStringLiteral("Linha.Id = ") + QString::number(linha));
    }

    // Reads the test user's log in the order it was written. Carriage returns inside a text become
    // " / ", so a log of several lines compares as one string, and the rows come back joined by
    // "|".
    static QString Logs()
    {
        return Lista(QStringLiteral("SELECT CONCAT(Operacao, ' / ', REPLACE(Texto, '\\r', ' / ')) FROM LogSistema"
                                    " WHERE Usuario_Id = 9401 ORDER BY Id"));
    }
};

// Opening without a line gives an active but empty master, which keeps the prefix page disabled
// because there is no line for its rows to belong to.
TEST_F(CadLinha, AbreVaziaPeloMenuENaLinhaPedida)
{
    TFCadLinha* form = ExibirCadLinha();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Linhas"));
    EXPECT_TRUE(form->dsMestre->Active());
    EXPECT_TRUE(form->dsMestre->IsEmpty());
    EXPECT_FALSE(form->pagPrefixo->isPageEnabled());
    QStringList paginas;
    for (WizardPage* p : form->Assistente->pages())
        paginas << p->objectName();
    // The pages are compared as one string, so a page added, removed or moved shows up in the
    // failure message by name.
    EXPECT_EQ(paginas.join(QLatin1Char(' ')),
              QStringLiteral("pagMestre pagPrefixo pagLinhaRota pagVia pagItinerario pagPracaPedagio pagEstadual"
                             " pagRecurso pagItinerarioEspecial pagAproveitamentoSimultaneo"));

    // The same pointer comes back for another line, which shows that the open form was moved to
    // the new record.
    EXPECT_EQ(Abrir(kLinhaEstadual), form);
    EXPECT_EQ(form->dsMestre->FieldByName("Codigo").AsString(), QStringLiteral("94002"));
    // The prefix page is left active on purpose: opening another line has to bring the form back
    // to the master page.
    form->Assistente->setActivePage(form->pagPrefixo);
    EXPECT_EQ(Abrir(kLinha), form);
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    EXPECT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->dsMestre->FieldByName("Codigo").AsString(), QStringLiteral("94001"));
    // Names reached through the line's foreign keys: the line ends at section 9406, hence ZZ SEIS,
    // and its company 9401 gives the usual name.
    EXPECT_EQ(form->dsMestre->FieldByName("SeccFinal_Nome").AsString(), QStringLiteral("ZZ SEIS"));
    EXPECT_EQ(form->dsMestre->FieldByName("Empresa_NomeUsual").AsString(), QStringLiteral("VIACAO TESTE"));
}

// Enters a new line as a user would, then checks what was stored. The code can be typed only while
// the row is being inserted; the ICMS state is looked up by its abbreviation and cleared together
// with its derived fields.
TEST_F(CadLinha, NovaLinhaCodigoZeradoESoNaInclusao)
{
    TFCadLinha* form = ExibirCadLinha();
    form->dsMestre->Append();
    EXPECT_FALSE(form->edtCodigo->ReadOnly());
    // Focus moves only in a shown, active window, and the queued events have to run before the
    // next step relies on them.
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    // Focus is put elsewhere first, so that coming to the code field is a real entry into it.
    form->edtUF_ICMS_Sigla->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    form->edtCodigo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    form->edtCodigo->SelectAll();
    typeText(form->edtCodigo->Editor(), QStringLiteral("123"));
    // Leaving the field is what pads the code: the typed 123 becomes 00123, filled with zeros to
    // five digits.
    form->edtUF_ICMS_Sigla->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    TKyZDataSet* m = form->dsMestre;
    EXPECT_EQ(m->FieldByName("Codigo").AsString(), QStringLiteral("00123"));
    // Lookup fields are filled with setText, which runs the lookup as typing would. The company is
    // found from 9401 although its code is stored as 09401, and the row gets Pessoa_Id 9401.
    m->FieldByName("Empresa_Codigo").setText(QStringLiteral("9401"));
    m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9401"));
    m->FieldByName("SeccInicial_Codigo").setText(QStringLiteral("9401"));
    m->FieldByName("SeccFinal_Codigo").setText(QStringLiteral("9404"));
    m->FieldByName("Sentido").setAsString(QStringLiteral("Sul"));
    m->FieldByName("AproveitamentoSimultaneo").setAsString(QStringLiteral("Nenhum"));
    // Blanks are trimmed and letters raised before the search, so " tz " finds the state TZ.
    m->FieldByName("UF_ICMS_Sigla").setText(QStringLiteral(" tz "));
    EXPECT_EQ(m->FieldByName("UF_ICMS_Sigla").AsString(), QStringLiteral("TZ"));
    EXPECT_EQ(m->FieldByName("UF_ICMS_Nome").AsString(), QStringLiteral("ESTADO TESTE"));
    m->Post();
    // Tipo and Situacao were not filled in above, so Rodoviário and Normal here are the values a
    // new line starts with.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Codigo, '/', Tipo, '/', Situacao, '/', UF_Id_ICMS, '/', Pessoa_Id)"
                                   " FROM Linha WHERE Codigo = '00123'")),
              QStringLiteral("00123/Rodoviário/Normal/9401/9401"));
    EXPECT_TRUE(form->edtCodigo->ReadOnly());
    // Editing a stored line must not open the code again; only Append did.
    m->Edit();
    EXPECT_TRUE(form->edtCodigo->ReadOnly());
    // An empty abbreviation is accepted as "no state" and takes the id and the rate with it, so no
    // rate is left behind without its state.
    m->FieldByName("UF_ICMS_Sigla").setText(QString());
    EXPECT_TRUE(m->FieldByName("UF_ICMS_Id").IsNull());
    EXPECT_TRUE(m->FieldByName("UF_ICMS_Aliquota").IsNull());
    // The message quotes the abbreviation after it was raised to capitals, QQ and not qq.
    EXPECT_EQ(Erro([&] { m->FieldByName("UF_ICMS_Sigla").setText(QStringLiteral("qq")); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: QQ"));
    m->Cancel();
}

// The authority may change while the line has no prefixes. A prefix points at a vehicle of one
// authority (VeiculoPoderConcedente), so with a prefix row present a change would leave it tied to
// the old one.
TEST_F(CadLinha, PoderConcedenteSoSemPrefixos)
{
    TFCadLinha* form = Abrir();
    TKyZDataSet* m = form->dsMestre;
    m->Edit();
    m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9403"));
    EXPECT_EQ(m->FieldByName("PoderConcedente_Descricao").AsString(), QStringLiteral("ESTADUAL TESTE"));
    EXPECT_EQ(Erro([&] { m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9499")); }),
              QStringLiteral("Poder concedente não cadastrado ou indisponível: 9499"));
    m->Cancel();
    // Inserted by SQL after the form was opened, so the refusal below also shows that the rule
    // notices rows the form did not write itself.
    KyExecSQL(C(),
              QStringLiteral(
                  "INSERT INTO PrefixoLinha (Linha_Id, VeiculoPoderConcedente_Id, Prefixo) VALUES (9401, 9401, 'P1')"));
    m->Edit();
    EXPECT_EQ(Erro([&] { m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9403")); }),
              QStringLiteral("Não é permitido alterar o poder concedente."));
    // A refused change leaves the field at its old value, not half changed.
    EXPECT_EQ(m->FieldByName("PoderConcedente_Id").AsInteger(), kPoder);
    // The search button is refused before the search opens.
    auto* edit = form->findChild<TKyDBComboEdit*>(QStringLiteral("edtPoderConcedente_Id"));
    // The handler is called directly with the edit as its sender, so the exception reaches Erro
    // here and no search dialog has to be answered.
    EXPECT_EQ(Erro([&] { edit->OnButtonClick(edit); }), QStringLiteral("Não é permitido alterar o poder concedente."));
    m->Cancel();
}

// "Encomenda" and "Fretamento" lines take no ICMS state nor state lines; the authority "AGEMS"
// asks for the BP-e description.
TEST_F(CadLinha, RegrasDoTipoEDaAutoridade)
{
    TFCadLinha* form = Abrir();
    TKyZDataSet* m = form->dsMestre;
    struct Caso {
        const char* tipo;
        bool estaduais;
    };
    // "Encomenda" in mixed case and "FRETAMENTO" in capitals must both be recognised. The page,
    // the read-only state and the search button are checked together, as they follow the type as
    // one.
    for (const Caso& c : {Caso{"Encomenda", false}, Caso{"FRETAMENTO", false}, Caso{"Rodoviário", true}}) {
        m->Edit();
        m->FieldByName("Tipo").setAsString(QString::fromUtf8(c.tipo));
        EXPECT_EQ(form->pagEstadual->isPageEnabled(), c.estaduais) << c.tipo;
        EXPECT_EQ(form->edtUF_ICMS_Sigla->ReadOnly(), !c.estaduais) << c.tipo;
        EXPECT_EQ(form->edtUF_ICMS_Sigla->ButtonVisible(), c.estaduais) << c.tipo;
        // Drops the changed type, so that each case starts from the stored line.
        m->Cancel();
    }

    m->Edit();
    m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9402"));
    // isHidden reads the group's own flag; isVisible would also be false merely because the page
    // around it is not showing.
    EXPECT_FALSE(form->grpSistemaMonitora->isHidden());
    // The refused Post leaves the dataset in edit mode, so the description can be filled in and
    // posted without another Edit.
    EXPECT_EQ(Erro([&] { m->Post(); }), QStringLiteral("O campo 'Descrição do BP-e' deve ter um valor"));
    m->FieldByName("BPeDescricao").setAsString(QStringLiteral("LINHA DE TESTE"));
    m->Post();
    // Going back to authority 9401 lifts the rule: the group hides and an empty description is
    // accepted again.
    m->Edit();
    m->FieldByName("PoderConcedente_Id").setText(QStringLiteral("9401"));
    EXPECT_TRUE(form->grpSistemaMonitora->isHidden());
    m->FieldByName("BPeDescricao").setAsString(QString());
    m->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT PoderConcedente_Id FROM Linha WHERE Id = 9401")), QStringLiteral("9401"));
}

// The password is asked when a prefix changes, and the log rows exist exactly when the prefix row
// does: a refused post (wrong password, or a database refusal) leaves none.
TEST_F(CadLinha, PrefixoComSenhaELog)
{
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagPrefixo);
    TKyZDataSet* p = form->dsPrefixo;
    Mensagens m;
    QStringList titulos;

    // A new row with a prefix: one password, one "Inseriu" row.
    p->Append();
    p->FieldByName("TipoVeiculo_Id").setText(QStringLiteral("9401"));
    EXPECT_EQ(p->FieldByName("TipoVeiculo_Descricao").AsString(), QStringLiteral("CONVENCIONAL TESTE"));
    p->FieldByName("Prefixo").setAsString(QStringLiteral("A-1"));
    // Armed before Post, because Post stops inside the password box and the test cannot act again
    // until it is answered.
    ResponderEntrada(kSenha, true, &titulos);
    p->Post();
    EXPECT_EQ(titulos, QStringList{QStringLiteral("Informe sua senha para Alteração do Prefixo")});
    EXPECT_EQ(Logs(), QStringLiteral("Alteração de prefixo / Inseriu prefixo Linha. / Prefixo atual: A-1"));

    // Unchanged prefixes: no password, no log.
    titulos.clear();
    // Only the number of seats changes, so no handler is armed; the empty title list shows that no
    // box was answered.
    p->Edit();
    p->FieldByName("QuantidadePoltrona").setAsInteger(42);
    p->Post();
    EXPECT_TRUE(titulos.isEmpty());

    // Both changed: two passwords, two rows; the regulator's prefix gets its registration time.
    KyExecSQL(C(), QStringLiteral("DELETE FROM LogSistema WHERE Usuario_Id = 9401"));
    p->Edit();
    p->FieldByName("Prefixo").setAsString(QStringLiteral("A-2"));
    p->FieldByName("PrefixoANTT").setAsString(QStringLiteral("S-9"));
    // One answer for each changed field, and the titles record the order of asking: the prefix
    // first, then the ANTT prefix.
    ResponderEntradas({kSenha, kSenha}, &titulos);
    p->Post();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Informe sua senha para Alteração do Prefixo"),
                                    QStringLiteral("Informe sua senha para Alteração do Prefixo ANTT")}));
    // The verb follows the field's old value, not the state of the row. Prefixo had A-1, so the
    // log says "Alterou" with the old and new values; PrefixoANTT was empty, so it says "Inseriu"
    // although the row itself was edited.
    EXPECT_EQ(Logs(), QStringLiteral(
                          "Alteração de prefixo / Alterou prefixo Linha. / Prefixo anterior: A-1 / Prefixo atual: A-2|"
                          "Alteração de prefixo ANTT / Inseriu prefixo ANTT Linha. / Prefixo ANTT atual: S-9"));
    EXPECT_EQ(Contar(QStringLiteral(
                  "SELECT COUNT(*) FROM PrefixoLinha WHERE Linha_Id = 9401 AND DataHoraPrefixoANTT IS NOT NULL")),
              1);

    // A wrong password refuses the post, and no row says it happened.
    KyExecSQL(C(), QStringLiteral("DELETE FROM LogSistema WHERE Usuario_Id = 9401"));
    p->Edit();
    p->FieldByName("Prefixo").setAsString(QStringLiteral("A-3"));
    ResponderEntrada(QStringLiteral("errada"));
    EXPECT_EQ(Erro([&] { p->Post(); }),
              QStringLiteral("A senha digitada nao confere com o Usuário Logado!Alteração não permitida"));
    // The row is still in edit with A-3, so Post can be tried again. Cancelling the box counts as
    // a wrong password and gives the same message.
    ResponderEntrada(QString(), false);
    EXPECT_EQ(Erro([&] { p->Post(); }),
              QStringLiteral("A senha digitada nao confere com o Usuário Logado!Alteração não permitida"));
    EXPECT_EQ(Logs(), QString());

    // The password right but the row refused by the database: the log goes with the rollback.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TR_Teste_ComplementoRota BEFORE UPDATE ON PrefixoLinha"
                        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    ResponderEntrada(kSenha);
    // Erro gives nullopt when nothing was thrown. Only the failure itself is checked, not its
    // text.
    EXPECT_NE(Erro([&] { p->Post(); }), std::nullopt);
    EXPECT_EQ(Logs(), QString());
    // The refused update left the last accepted prefix, A-2, in the table.
    EXPECT_EQ(Texto(QStringLiteral("SELECT Prefixo FROM PrefixoLinha WHERE Linha_Id = 9401")), QStringLiteral("A-2"));
    p->Cancel();
    // What was typed as a password must not turn up in any log text.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Texto LIKE '%errada%'")), 0);
}

TEST_F(CadLinha, PrefixoSemDireitoAvisaOsCampos)
{
    // Withdrawn before the form opens. The prefix right covers both Prefixo and PrefixoANTT, while
    // the seat right stays granted, so the number of seats can still be filled in.
    Direito("actPermitirAlterarPrefixo", false);
    Direito("actPermitirAlterarQtdEixo", false);
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagPrefixo);
    TKyZDataSet* p = form->dsPrefixo;
    EXPECT_TRUE(p->FieldByName("Prefixo").ReadOnly());
    EXPECT_FALSE(p->FieldByName("QuantidadePoltrona").ReadOnly());
    Mensagens m;
    p->Append();
    p->FieldByName("TipoVeiculo_Id").setText(QStringLiteral("9402"));
    p->Post();
    // The notice comes on Post and names the three fields this user cannot fill; it informs and
    // does not refuse, since the row is posted.
    EXPECT_EQ(m.textos,
              QStringList{QStringLiteral("Informações indisponíveis para o usuário: \r\nPrefixo \r\nPrefixoANTT "
                                         "\r\nQuantidade de eixo \r\n")});
    // Type 9499 is not linked to the line's authority, so the lookup fails; the appended row stays
    // pending until the Cancel below.
    EXPECT_EQ(Erro([&] {
                  p->Append();
                  p->FieldByName("TipoVeiculo_Id").setText(QStringLiteral("9499"));
              }),
              QStringLiteral("Veículo x poder concedente não cadastrado ou indisponível: 9499"));
    p->Cancel();
}

// The chain of stretches: "Nova" offers the routes from the last stretch's end that the line does
// not use yet, "Excluir" takes the later stretches too, and "Salvar" writes them with the line's
// kilometres in one transaction.
TEST_F(CadLinha, TrechosDaLinha)
{
    // Leaves the line with route A only, ending at section 9404. Route B starts there; route C,
    // added below, has only 9406 and 9405, so it must not be offered yet.
    KyExecSQL(C(), QStringLiteral("DELETE FROM ItinerarioLinhaRota WHERE Id = 9402"));
    KyExecSQL(C(), QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (9403, 'ZZ ROTA C', 'Rodoviário')"));
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso)"
                             " VALUES (9431, 9403, 9406, 0, 0), (9432, 9403, 9405, 5, 5)"));
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagLinhaRota);
    EXPECT_EQ(form->cdsLinhaRota->RecordCount(), 1);
    EXPECT_FALSE(form->LinhaRotaAlterada());

    QStringList oferecidas;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFTrechoRotaDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Collects the offered routes in the dialog's own order; the list is checked after the
        // dialog has closed.
        for (dlg->qryRota->First(); !dlg->qryRota->Eof(); dlg->qryRota->Next())
            oferecidas << dlg->qryRota->FieldByName("Descricao").AsString();
        dlg->qryRota->First();
        dlg->Assistente->setActivePage(dlg->pagTrecho);
        // The start is fixed to the end of the last stretch, 9404, so that the chain has no gap.
        EXPECT_FALSE(dlg->edtSeccInicial_Codigo->isEnabled());
        EXPECT_EQ(dlg->edtSeccInicial_Codigo->Text(), QStringLiteral("9404"));
        // The end is first set equal to the start. OK must then be refused and the dialog stay up,
        // so that the second try, with 9406, can succeed in the same run.
        dlg->edtSeccFinal_Codigo->setText(QStringLiteral("9404"));
        dlg->edtSeccFinal_Codigo->Validate();
        dlg->setModalResult(mrOk);
        // Lets the attempt to close be handled before the dialog is checked for still being there.
        Processar();
        EXPECT_TRUE(dlg->isVisible());
        dlg->edtSeccFinal_Codigo->setText(QStringLiteral("9406"));
        dlg->edtSeccFinal_Codigo->Validate();
        dlg->setModalResult(mrOk);
    });
    // Declared before the dialog opens, so that the error message raised inside it is collected.
    Mensagens m;
    form->NovaLinhaRota();
    EXPECT_EQ(oferecidas, QStringList{QStringLiteral("ZZ ROTA B")});
    EXPECT_EQ(m.erros,
              QStringList{QStringLiteral("'Seccionamento inicial' e 'Seccionamento final' não podem ser iguais.")});
    // The new stretch is only in the client dataset so far; LinhaRotaAlterada tells that the list
    // differs from what is saved.
    EXPECT_EQ(form->cdsLinhaRota->RecordCount(), 2);
    EXPECT_TRUE(form->LinhaRotaAlterada());

    // The failing regeneration rolls the stretch back; the list keeps it.
    KyTestDb::instance().exec(
        {QStringLiteral("CREATE TRIGGER TR_Teste_LinhaKmTempo BEFORE INSERT ON LinhaKmTempo"
                        " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    // The trigger makes the kilometre rows fail, so the stretch saved in the same transaction must
    // vanish too: the table keeps one row while the list keeps two and stays marked as changed.
    // Saving again after the trigger is dropped then works without entering the stretch anew.
    EXPECT_NE(Erro([&] { form->SalvarLinhaRota(); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinhaRota WHERE Linha_Id = 9401")), 1);
    EXPECT_EQ(form->cdsLinhaRota->RecordCount(), 2);
    EXPECT_TRUE(form->LinhaRotaAlterada());
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_LinhaKmTempo")});
    form->SalvarLinhaRota();
    EXPECT_FALSE(form->LinhaRotaAlterada());
    EXPECT_EQ(Lista(QStringLiteral("SELECT Rota_Id FROM ItinerarioLinhaRota WHERE Linha_Id = 9401 ORDER BY Id")),
              QStringLiteral("9401|9402"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaKmTempo K JOIN ItinerarioLinhaRota T"
                                    " ON T.Id = K.ItinerarioLinhaRota_Id WHERE T.Linha_Id = 9401")),
              14);

    // A third stretch (C, back from 9406 to 9405): deleting the middle one takes the later one too,
    // and only after the question.
    TKyClientDataSet* lista = form->cdsLinhaRota;
    // Written straight into the client dataset, without the dialog. Stops 9431 and 9432 are
    // sections 9406 and 9405, so the stretch starts where route B ended.
    lista->Append();
    // Only the first element spells out std::pair; the others take their type from it.
    for (const auto& [campo, valor] :
         {std::pair{"Linha_Id", 9401}, {"Rota_Id", 9403}, {"CompRotaInicial_Id", 9431}, {"CompRotaFinal_Id", 9432}})
        lista->FieldByName(campo).setAsInteger(valor);
    lista->Post();
    lista->setRecNo(2);
    // Answering no keeps all three stretches.
    m.respostas = {mrNo};
    form->ExcluirLinhaRota();
    EXPECT_EQ(lista->RecordCount(), 3);
    // The middle stretch is selected again, so the test does not depend on where the refused
    // deletion left the cursor.
    lista->setRecNo(2);
    m.respostas = {mrYes};
    // Removing stretch 2 of 3 takes 3 as well, since 3 would otherwise start where nothing ends;
    // only route A is left.
    form->ExcluirLinhaRota();
    EXPECT_EQ(lista->RecordCount(), 1);
    EXPECT_EQ(lista->FieldByName("Rota_Id").AsInteger(), kRotaA);
    lista->First();
    m.respostas = {mrYes};
    form->ExcluirLinhaRota();
    EXPECT_EQ(lista->RecordCount(), 0);
    // Leaving the page asks first.
    m.respostas = {mrCancel};
    form->Assistente->setActivePage(form->pagVia);
    EXPECT_EQ(form->Assistente->activePage(), form->pagLinhaRota);
    m.respostas = {mrYes};
    form->Assistente->setActivePage(form->pagVia);
    EXPECT_EQ(form->Assistente->activePage(), form->pagVia);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinhaRota WHERE Linha_Id = 9401")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaKmTempo WHERE ItinerarioLinhaRota_Id IN (9401, 9402)")),
              0);
}

// A stretch that runs against its route's kilometres lists its stops from where it starts.
TEST_F(CadLinha, TrechoDaRotaNoSentidoDoTrecho)
{
    // The stretch now runs from stop 9414 at 30 km to 9412 at 10 km, against the route's
    // kilometres.
    KyExecSQL(C(), QStringLiteral("UPDATE ItinerarioLinhaRota SET ComplementoRotaInicial_Id = 9414,"
                                  " ComplementoRotaFinal_Id = 9412 WHERE Id = 9401"));
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagLinhaRota);
    // The list is placed on the stretch to be shown before the command is called.
    ASSERT_TRUE(form->cdsLinhaRota->Locate(QStringLiteral("Id"), Variant(9401)));
    QStringList vistos;
    whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TFConsultaDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        // Rows are read through the dialog's data source, so the order checked is the one the user
        // sees.
        DataSet& d = *dlg->DataSource->DataSet();
        for (d.First(); !d.Eof(); d.Next())
            vistos << d.FieldByName(QStringLiteral("Codigo")).AsString();
        dlg->setModalResult(mrOk);
    });
    form->ExibirTrechoLinhaRota();
    Processar();
    // From 30 down to 10 km the stops are 9404, 9403 and 9402; section 9401 at 0 km lies outside
    // the stretch and is not listed.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("9404"), QStringLiteral("9403"), QStringLiteral("9402")}));
}

TEST_F(CadLinha, PaginaDeItinerarios)
{
    // The first itinerary, 9401 to 9403, lies on route A. The second goes from 9405 back to 9402,
    // against the run of the line's stretches, so it is the one reported as missing.
    const int a = Itinerario(9401, 9403, 1);
    const int b = Itinerario(9405, 9402, 2);
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagItinerario);
    EXPECT_EQ(form->tabDetalhes->currentIndex(), 0);
    EXPECT_TRUE(form->dsKmPiso->Active());

    // The missing-stretch check lists 9405 > 9402 and the chooser does not open.
    Mensagens m;
    bool abriu = false;
    // Whatever modal window comes up is noted and closed with -1, so a chooser opened by mistake
    // fails the check below and does not hang the test.
    whenModal([&](QWidget* w) {
        abriu = qobject_cast<TFItinerarioLinhaDlg*>(w) != nullptr;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(-1);
    });
    form->AlterarItinerarios();
    Processar();
    EXPECT_FALSE(abriu);

    // A new kilometre row turns the itinerary from missing to present at once.
    ASSERT_TRUE(form->dsItinerario->Locate(QStringLiteral("Id"), Variant(a)));
    // Zero means no kilometre row yet. The flag must turn to 1 on Post below without the
    // itineraries being reopened by the test.
    EXPECT_EQ(form->dsItinerario->FieldByName("ExistePiso").AsInteger(), 0);
    form->dsKmPiso->Append();
    // The refused floor type leaves the new row in place, so the next lines can correct it and
    // post. Both 9401 and 9402 are linked to the authority, 9499 is not.
    EXPECT_EQ(Erro([&] { form->dsKmPiso->FieldByName("TipoPiso_Id").setText(QStringLiteral("9499")); }),
              QStringLiteral("Piso x poder concedente não cadastrado ou indisponível: 9499"));
    form->dsKmPiso->FieldByName("TipoPiso_Id").setText(QStringLiteral("9401"));
    form->dsKmPiso->FieldByName("Km").setAsFloat(20);
    form->dsKmPiso->Post();
    EXPECT_EQ(form->dsItinerario->FieldByName("ExistePiso").AsInteger(), 1);

    // A new add-on takes the newest validity; a date that is not one of the authority's is refused,
    // and an insurance kind too once the authority has insurance rows.
    KyExecSQL(C(), QStringLiteral("INSERT INTO SeguroPoderConcedente (PoderConcedente_Id) VALUES (9401)"));
    TKyZDataSet* ad = form->dsAdicional;
    ad->Append();
    // Authority 9401 has validities of January (9401) and June 2026 (9402); the later one is
    // proposed.
    EXPECT_EQ(ad->FieldByName("VigenciaTarifa_Id").AsInteger(), 9402);
    // The date exists as validity 9403, but that one belongs to authority 9402, so the lookup must
    // be narrowed to the line's own authority.
    EXPECT_EQ(Erro([&] { ad->FieldByName("VigenciaTarifa_Data").setText(QStringLiteral("01/03/2026")); }),
              QStringLiteral("Data de vigência não cadastrada ou indisponível: 01/03/2026"));
    // Kind 9402 is the one with Seguro = 1, refused now that the authority has its row in
    // SeguroPoderConcedente; kind 9401 has Seguro = 0 and passes.
    EXPECT_EQ(Erro([&] { ad->FieldByName("Tipo_Id").setText(QStringLiteral("9402")); }),
              QStringLiteral("Tipo de adicional de tarifa não cadastrado ou indisponível: 9402"));
    ad->FieldByName("Tipo_Id").setText(QStringLiteral("9401"));
    ad->FieldByName("Valor").setAsFloat(3.5);
    // Both the full word "Sim" and the bare letter "N" are understood, and they are stored as 1
    // and 0, which gives the "10" at the end of the expected text.
    ad->FieldByName("Ida").setText(QStringLiteral("Sim"));
    ad->FieldByName("Volta").setText(QStringLiteral("N"));
    ad->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(VigenciaTarifa_Id, ':', Valor, ':', Ida, Volta) FROM AdicionalTarifa"
                                   " WHERE ItinerarioLinha_Id = :A"),
                    {{"A", a}}),
              QStringLiteral("9402:3.5000:10"));

    // "Limpar" removes only the itinerary without kilometres.
    m.respostas = {mrYes};
    // Itinerary a got its kilometre row above and stays; b never had one and goes. The form's list
    // must show the single row left as well.
    form->LimparItinerarios();
    EXPECT_EQ(Lista(QStringLiteral("SELECT Id FROM ItinerarioLinha WHERE Linha_Id = 9401")), QString::number(a));
    EXPECT_EQ(form->dsItinerario->RecordCount(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinha WHERE Id = :B"), {{"B", b}}), 0);
}

// The chooser of itineraries confirmed unchanged writes nothing; a pair moved back is deleted.
TEST_F(CadLinha, EscolhaDeItinerarios)
{
    const int existente = Itinerario(9401, 9406, 1);
    TFCadLinha* form = Abrir();
    form->Assistente->setActivePage(form->pagItinerario);
    std::unique_ptr<TFItinerarioLinhaDlg> dlg(CreateForm<TFItinerarioLinhaDlg>());
    // The dialog works on the line form, so that link is set before the data is loaded. It is
    // never run modally here: the test calls its methods and the closing check directly.
    dlg->FFormLinha = form;
    dlg->CarregarDados();
    // Six sections in one direction give 6 x 5 / 2 = 15 pairs: 14 still to choose and the one
    // already stored.
    EXPECT_EQ(dlg->CDS1->RecordCount(), 14);
    EXPECT_EQ(dlg->CDS2->RecordCount(), 1);
    bool fechar = true;
    // The closing check saves only on behalf of a confirmed dialog, so the result is set to OK
    // first, and it is still set for the second call below.
    dlg->setModalResult(mrOk);
    dlg->FormCloseQuery(fechar);
    // The same id and position show that the stored row was left alone, not deleted and inserted
    // again.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Id, '@', Position) FROM ItinerarioLinha WHERE Linha_Id = 9401")),
              QStringLiteral("%1@1").arg(existente));

    dlg->CDS1->First();
    // All 15 pairs are now chosen. Locate then finds the stored pair, with the end section given
    // before the start as the field list has it, and MoverRegistro sends that current row back.
    dlg->MoverTodos(dlg->CDS1, dlg->CDS2);
    dlg->CDS2->Locate(QStringLiteral("SeccFinal_Codigo;SeccInicial_Codigo"),
                      {Variant(QStringLiteral("9406")), Variant(QStringLiteral("9401"))});
    dlg->MoverRegistro(dlg->CDS2, dlg->CDS1);
    dlg->FormCloseQuery(fechar);
    // 15 chosen less the one moved back leaves 14: the old row is deleted and the others are
    // inserted.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinha WHERE Linha_Id = 9401")), 14);
    EXPECT_EQ(Contar(QStringLiteral(
                  "SELECT COUNT(*) FROM ItinerarioLinha WHERE Linha_Id = 9401 AND SeccionamentoFinal_Id = 9406"
                  " AND SeccionamentoInicial_Id = 9401")),
              0);
    // The form behind the dialog shows the new rows without being reopened.
    EXPECT_EQ(form->dsItinerario->RecordCount(), 14);
    // For 14 rows the highest position is 14, so the removed pair's place does not push the
    // numbering to 15.
    EXPECT_EQ(Texto(QStringLiteral("SELECT MAX(Position) FROM ItinerarioLinha WHERE Linha_Id = 9401")),
              QStringLiteral("14"));
}

} // namespace linhasCadlinha
