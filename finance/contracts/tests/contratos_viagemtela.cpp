// "Viagem especial" offscreen with scripted answers: opening offers the section's pending contracts,
// a new contract is refused while one is pending, a trip typed in the trip dialog takes its km
// from the routes and its value from the charter's value per km (doubled as a round trip), the
// contract's total follows, the approval refuses titles that do not add up, and "Exportar títulos"
// hands an approved contract's active titles to the finance system again.

#include "Contratos.h"
#include "ParcelasContaReceber.h"
#include "uContViagemEspecial.h"
#include "uRelContViagemEspecial.h"
#include "uViagemEspecialViagensDlg.h"

#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uCadContaReceber.h"
#include "uConsultaDlg.h"
#include "uContratos.h"

#include <QAction>

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

// Drives the charter contract's form and its report screen through the same fields, menu handlers
// and dialogs a user reaches, then checks the messages, the database and the calls received by the
// finance system. SetUp grants the rights, lays one route of 100 km between two bus stations, and
// leaves a pending contract with a charter at 3.50 per km. A test sets its scripted answers and
// modal handlers before the action that needs them, because a modal dialog holds the action until
// it is closed. Most rows are changed by SQL behind the form, which must act on what the database
// then holds.
class ContratosViagemTela : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        for (const char* a : {"actAprovarContViagemEspecial", "actCancelarContViagemEspecial",
                              "actFinalizarContratoViagemEspecial", "actVoltarPendenteContViagemEspecial"})
            kyforms::Direito(a, true);
        // Route 1 runs from 0 to 100 km between localities 1 and 2, the distance the trip dialog
        // has to find. Vehicle type 5 is the one typed there.
        for (const char* sql : {
                 "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (2, 'Joinville', 1)",
                 "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, eRodoviaria) VALUES"
                 " (21, '0021', 'RODOVIÁRIA CURITIBA', 'Agência', 1, 1), (22, '0022', 'RODOVIÁRIA JOINVILLE',"
                 " 'Agência', 2, 1)",
                 "INSERT INTO ComplementoRota (Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 21, 0), (1, 22, 100)",
                 "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (5, '03', 'EXECUTIVO')",
             })
            Exec(QString::fromUtf8(sql));
        contrato = Contrato(STipoViagemEspecial, SContratoPendente, 1);
        // The backslash is escaped twice, once for C++ and once for the SQL string, so the column
        // holds {\rtf1 texto}.
        Exec(QStringLiteral("UPDATE Contrato SET Contrato = '{\\\\rtf1 texto}' WHERE Id = :C"), {{"C", contrato}});
        Exec(QStringLiteral("INSERT INTO ViagemEspecial (Contrato_Id, Tipo, ValorKm, eCortesia) VALUES (:C,"
                            " 'Informatizado', 3.5, 0)"),
             {{"C", contrato}});
    }
    int contrato = 0;
};

TEST_F(ContratosViagemTela, PendentesViagemPrecificadaEAprovacao)
{
    kyforms::Mensagens mensagens(mrNo);
    TFContViagemEspecial* f = ExibirContViagemEspecial();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_TRUE(mensagens.textos.first().startsWith(QStringLiteral("Existem contratos pendentes!")));
    // The fixture's own contract is the pending one that bars the new record.
    EXPECT_EQ(Erro([&] { f->dsMestre->Append(); }), SMsgContratosPendentesNovo);
    // The refusal may leave the dataset in its insert state, which has to be given up before the
    // filter is changed.
    if (f->dsMestre->IsEditing())
        f->dsMestre->Cancel();
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
    ASSERT_EQ(f->ContratoAtual(), contrato);
    f->Assistente->setActivePage(f->pagViagemEspecial);

    // The trip typed in the dialog: the km from the route, the value as a round trip.
    whenModal([](QWidget* w) {
        auto* d = qobject_cast<TFViagemEspecialViagensDlg*>(w);
        ASSERT_NE(d, nullptr);
        TKyClientDataSet& v = *d->cdsViagem;
        // Setting the two localities is enough to fill the km and the value: 100 km x 3.50 =
        // 350.00. No button is pressed and nothing is posted in between.
        v.FieldByName(QStringLiteral("Origem_Id")).setText(QStringLiteral("1"));
        v.FieldByName(QStringLiteral("Destino_Id")).setText(QStringLiteral("2"));
        EXPECT_EQ(v.FieldByName(QStringLiteral("Km")).AsCurrency(), moeda("100"));
        EXPECT_EQ(v.FieldByName(QStringLiteral("Valor")).AsCurrency(), moeda("350.00"));
        // Ticking the round trip recalculates the value at once, 350.00 x 2 = 700.00.
        v.FieldByName(QStringLiteral("IdaVolta")).setAsInteger(1);
        EXPECT_EQ(v.FieldByName(QStringLiteral("Valor")).AsCurrency(), moeda("700.00"));
        // Fills the rest of the trip, including the way back, which goes with the round trip set
        // above.
        for (const auto& [campo, texto] :
             std::initializer_list<std::pair<const char*, const char*>>{{"DescricaoOrigem", "PRAÇA TIRADENTES"},
                                                                        {"ViaIda", "BR-101"},
                                                                        {"DataViagem", "10/05/2026"},
                                                                        {"HorarioIda", "07:30"},
                                                                        {"DescricaoDestino", "CENTRO"},
                                                                        {"ViaVolta", "BR-101"},
                                                                        {"DataVolta", "12/05/2026"},
                                                                        {"HorarioVolta", "18:00"},
                                                                        {"TipoVeiculo_Id", "5"}})
            v.FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
        // The result is set first, so that the dialog ends as confirmed; closeIfOpen() then covers
        // the case where it is still open after the events have run.
        d->setModalResult(mrOk);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    // The contract had no trip, so the row read below is the one added here.
    f->EditarViagem(true);
    // The round trip doubles the value and not the stored km, which stay at 100. The pending
    // status was not typed in the dialog.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(KmTotal, ' ', Valor, ' ', IdaVolta, ' ', StatusViagem) FROM"
                                   " ViagemEspecialViagens")),
              QStringLiteral("100.0 700.0000 1 Pendente"));
    // The form shows the new total without being filtered again.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Total")).AsCurrency(), moeda("700.00"));

    // Titles of 699.99 against 700.00 block the approval; the contract stays pending.
    Titulo(contrato, QStringLiteral("4.1-1"), "699.99", "2026-05-10", 0);
    // Answers the approval's question with yes; the default answer of this test is no. The second
    // approval below needs an answer of its own.
    mensagens.respostas << mrYes;
    EXPECT_EQ(Erro([&] { f->mniAprovarContratoClick(); }), SMsgTotalParcelas);
    EXPECT_EQ(Texto(QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              SContratoPendente);
    Exec(QStringLiteral("UPDATE ContaReceber SET Valor = 700 WHERE Contrato_Id = :C"), {{"C", contrato}});
    mensagens.respostas << mrYes;
    f->mniAprovarContratoClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              SContratoAprovado);
    // The title was inserted inactive, so the 1 comes from the approval.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Ativo FROM ContaReceber WHERE Contrato_Id = :C"), {{"C", contrato}}),
              QStringLiteral("1"));
    // Finalising is for a pending contract, and this one has just been approved.
    EXPECT_EQ(Erro([&] { f->mniFinalizarContratoClick(); }), QStringLiteral("Este registro já foi confirmado."));
}

TEST_F(ContratosViagemTela, ExportarTitulosSoDoContratoAprovado)
{
    kyforms::Mensagens mensagens(mrNo);
    // Set before the form is opened, so the form is built without the right.
    kyforms::Direito("actExportarTitulosViagemEspecial", false);
    TFContViagemEspecial* f = ExibirContViagemEspecial();
    EXPECT_FALSE(f->mniExportarTitulos->isEnabled()) << "without its right";
    // Destroys the open form, so f must be assigned again before it is used. The reopened form
    // then shows the right as changed.
    kyforms::LiberarForms();
    kyforms::Direito("actExportarTitulosViagemEspecial", true);
    f = ExibirContViagemEspecial();
    EXPECT_TRUE(f->mniExportarTitulos->isVisible() && f->mniExportarTitulos->isEnabled());
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
    // Created active, so the refusal that follows is due to the contract's status and not to a
    // lack of titles.
    Titulo(contrato, QStringLiteral("4.1-1"), "350.00");
    EXPECT_EQ(Erro([&] { f->mniExportarTitulosClick(); }), QStringLiteral("Este registro ainda está pendente."));
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", contrato}});
    // Now the contract is approved but has no active title, which leads to the second refusal.
    Exec(QStringLiteral("UPDATE ContaReceber SET Ativo = 0"));
    EXPECT_EQ(Erro([&] { f->mniExportarTitulosClick(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    // Both refusals came before the finance system was called.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT COUNT(*) FROM Chamada")), QStringLiteral("0"));

    // Two active titles and an inactive one; the finance system refuses the second.
    Exec(QStringLiteral("UPDATE ContaReceber SET Ativo = 1"));
    Titulo(contrato, QStringLiteral("4.1-2"), "350.00");
    Titulo(contrato, QStringLiteral("4.1-3"), "100.00", "2026-06-10", 0);
    // Makes the finance system answer title 4.1-2 with this message, while 4.1-1 is accepted.
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '4.1-2', 'Cliente bloqueado')"));
    QString lista;
    // Collects the rows of the dialog that lists the refused titles. The text is kept outside the
    // handler, since the dialog is gone by the time it is compared.
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConsultaDlg*>(w);
        ASSERT_NE(d, nullptr);
        DataSet* ds = d->DataSource->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            lista += ds->FieldByName(QStringLiteral("Titulo")).AsString() + QStringLiteral(" - ")
                     + ds->FieldByName(QStringLiteral("Mensagem")).AsString();
        d->setModalResult(mrCancel);
        kyforms::Processar();
        closeIfOpen(*d);
    });
    // Forgets the messages of the opening and of the refusals, so that the emptiness checked below
    // speaks of this export alone.
    mensagens.textos.clear();
    f->mniExportarTitulosClick();
    EXPECT_EQ(lista, QStringLiteral("4.1-2 - Cliente bloqueado"));
    EXPECT_TRUE(mensagens.textos.isEmpty()) << "no success said over a failure";
    // The refusal of one title does not undo the call for the other, and the inactive 4.1-3 is not
    // called at all.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao) FROM Chamada ORDER BY Id")),
              QStringLiteral("4.1-1 I|4.1-2 I"));
    // The sent flag is raised for the accepted title alone; the refused one stays at 0.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', EnviadoZark) FROM ContaReceber ORDER BY Id")),
              QStringLiteral("4.1-1=1|4.1-2=0|4.1-3=0"));

    // Exported again once the finance system takes it: every active title called again.
    ExecFinanceiro(QStringLiteral("DELETE FROM Resposta"));
    f->mniExportarTitulosClick();
    EXPECT_EQ(mensagens.textos, QStringList{QStringLiteral("Operação concluída com sucesso.")});
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Numero, '=', EnviadoZark) FROM ContaReceber ORDER BY Id")),
              QStringLiteral("4.1-1=1|4.1-2=1|4.1-3=0"));
    // Two calls from each export, 2 + 2 = 4: title 4.1-1 was already marked as sent and is called
    // again all the same.
    EXPECT_EQ(ListaFinanceiro(QStringLiteral("SELECT COUNT(*) FROM Chamada")), QStringLiteral("4"));
}

TEST_F(ContratosViagemTela, AcrescimosDoTituloNoCadastroDoTitulo)
{
    Titulo(contrato, QStringLiteral("4.1-1"), "350.00");
    const int segundo = Titulo(contrato, QStringLiteral("4.1-2"), "350.00");
    RegistrarContratos();
    kyforms::Mensagens mensagens(mrNo);
    TFContViagemEspecial* f = ExibirContViagemEspecial();
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
    f->Assistente->setActivePage(f->pagTitulos);
    // Asks whether the button would be seen with the form shown, which leaves the state of the
    // form's own window out of the check.
    ASSERT_TRUE(f->btnDiferencaTitulo->isVisibleTo(f));
    // Moves off the first title, so that opening the registry on the wrong row would be noticed.
    f->dsTitulos->Last();
    // The button asks before it opens the registry, and the default answer here is no.
    mensagens.respostas << mrYes;
    f->btnDiferencaTituloClick();
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Deseja realizar alterações de acréscimos ou descontos\rpara o"
                                                      " título de recebimento de número 4.1-2."));
    auto* cadastro = FindForm<TFCadContaReceber>();
    ASSERT_NE(cadastro, nullptr);
    // The registry is narrowed to the one title, though the contract has two.
    EXPECT_EQ(cadastro->dsMestre->RecordCount(), 1);
    EXPECT_EQ(cadastro->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), segundo)
        << "the registry opens on the contract's current title";
}

TEST_F(ContratosViagemTela, CortesiaSoComFuncionarioAutorizado)
{
    // Both are employees with a code; they differ in the permission to authorise courtesies, held
    // by 77 and not by 78.
    for (const char* sql : {
             "INSERT INTO Pessoa (Id, Tipo, Nome, eFuncionario) VALUES (30, 'Fisica', 'MARTA GERENTE', 1),"
             " (31, 'Fisica', 'JOSÉ MOTORISTA', 1)",
             "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, AutorizaCortesiaDesconto) VALUES (30, '77', 1),"
             " (31, '78', 0)",
         })
        Exec(QString::fromUtf8(sql));
    kyforms::Mensagens mensagens(mrNo);
    TFContViagemEspecial* f = ExibirContViagemEspecial();
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.Id = ") + QString::number(contrato));
    f->Assistente->setActivePage(f->pagViagemEspecial);
    TKyZDataSet& v = *f->dsCharter;
    // The charter row must be in edit state before its fields are changed.
    v.Edit();
    v.FieldByName(QStringLiteral("eCortesia")).setAsInteger(1);
    EXPECT_TRUE(v.FieldByName(QStringLiteral("ValorKm")).ReadOnly()) << "a courtesy has no value per km";
    // The code is checked as it is typed, before the row is posted.
    EXPECT_EQ(Erro([&] { v.FieldByName(QStringLiteral("Autorizou_Codigo")).setText(QStringLiteral("78")); }),
              QStringLiteral("Funcionário não cadastrado ou não autorizado: 78"));
    v.FieldByName(QStringLiteral("Autorizou_Codigo")).setText(QStringLiteral("77"));
    v.Post();
    // The row keeps the person's id, 30, and not the typed code 77.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(eCortesia, ' ', Pessoa_Id_AutorizouCortesia) FROM ViagemEspecial"
                                   " WHERE Contrato_Id = :C"),
                    {{"C", contrato}}),
              QStringLiteral("1 30"));
    EXPECT_EQ(v.FieldByName(QStringLiteral("Autorizou_Nome")).AsString(), QStringLiteral("MARTA GERENTE"));
}

TEST_F(ContratosViagemTela, RelatorioPassaSoOsParametrosDados)
{
    TFRelContViagemEspecial* r = ExibirRelContViagemEspecial();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Relatorio(), 73);
    // Writes the parameters as name=value in their order, so that one comparison also catches a
    // parameter that should have been left out.
    const auto nomes = [](const Params& p) {
        QStringList n;
        for (int i = 0; i < p.Count(); ++i)
            n << p[i].Name() + QLatin1Char('=') + p[i].AsString();
        return n.join(QLatin1Char(' '));
    };
    // As opened, the screen asks for approved contracts and has the responsible code 0001 filled
    // in.
    EXPECT_EQ(nomes(r->Parametros()), QStringLiteral("Situacao=Aprovado Responsavel_Codigo=0001"))
        << "both dates empty: no period";
    // A period with one end is refused, unlike the empty one above, which is simply left out.
    r->dtpDataInicial->setDate(TDateTime::fromQDate(QDate(2026, 3, 1)));
    EXPECT_EQ(Erro([&] { r->Parametros(); }), QStringLiteral("Período inválido.")) << "the final date empty";
    r->dtpDataFinal->setDate(TDateTime::fromQDate(QDate(2026, 3, 31)));
    r->rgpSituacao->setItemIndex(4);
    r->edtResponsavel_Codigo->setText(QString());
    // The dates are passed in year-month-day form, and the parameters left are the two of the
    // period.
    EXPECT_EQ(nomes(r->Parametros()), QStringLiteral("DataEmissao_Inicial=2026-03-01 DataEmissao_Final=2026-03-31"))
        << "\"Todos\" passes no situation";
}

} // namespace
} // namespace financeiro
