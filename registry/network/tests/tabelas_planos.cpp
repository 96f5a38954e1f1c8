// Payment plans and holidays offscreen on the real tables: the even split as a table of instalment
// counts, the instalments written with the plan (and rolled back with it), the question before a
// new count, the working copy's checks and its save as a whole, the plan deleted with its
// instalments; holidays losing day and month or date by type, and the state look-up.

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessageBox.h"
#include "KywwDBDateTimePicker.h"
#include "PlanosPagamento.h"
#include "uCadFeriado.h"
#include "uCadPlanoPagto.h"

#include "tabelas_apoio.h"

#include <QComboBox>

#include <tuple>

namespace tabelasPlanos {

using namespace tabelas;

// The tests compare this with the whole text of a message box, so the wording must match the
// form's character for character. The negative check that closes the failed-write test depends on
// that match as well.
const QString SGerado = QStringLiteral("O parcelamento foi gerado, mas ajustes manuais podem ser necessários.");
const QString SPergunta =
    QStringLiteral("A alteração do número de parcelas faz com que o parcelamento seja recalculado e "
                   "ajustes manuais podem ser necessários.\r\rConfirma a alteração?");

// The helpers are static because they use no fixture state: each works on the form it is given or
// on a plan's key. Parcelas and Copia use the same notation, so the stored rows and the working
// copy can be checked against the same literal.
class Planos : public Tabelas {
protected:
    // A new plan of n instalments, saved by leaving its first page for its instalments.
    static TFCadPlanoPagto* NovoPlano(const char* descricao, const char* parcelas)
    {
        TFCadPlanoPagto* form = ExibirCadPlanoPagto();
        form->dsMestre->Append();
        form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QLatin1String(descricao));
        form->dsMestre->FieldByName(QStringLiteral("NParcelas")).setText(QLatin1String(parcelas));
        // No Post is called here: changing the page is what posts the plan, which the dsBrowse
        // state on the next line confirms.
        form->Assistente->setActivePage(form->pagParcelas);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns the form.
        EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsBrowse);
        return form;
    }

    // Reads the current record of dsMestre, so take the key after the plan has been posted and
    // before the dataset moves to another record.
    static int Plano(TFCadPlanoPagto* form) { return form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(); }

    // The stored instalments as "number:term:share", in order.
    static QString Parcelas(int plano)
    {
        // Lista joins the rows with '|', so a plan of two reads "1:0:50.00|2:0:50.00". Without the
        // ORDER BY the row order would not be guaranteed and the comparisons could fail at random.
        return kyforms::Lista(
            QStringLiteral("SELECT CONCAT(NParcela, ':', Prazo, ':', PercentualPagamento) FROM PlanoPagtoParcelas"
                           " WHERE PlanoPagto_Id = :P ORDER BY NParcela"),
            {{"P", plano}});
    }

    // The working copy as "number:term:share".
    static QString Copia(TFCadPlanoPagto* form)
    {
        // Rows come in the dataset's own order, with no sorting here. The share is formatted with
        // two decimals and a point, to line up with what Parcelas gets from the database.
        QStringList r;
        // The walk moves the cursor of the dataset the form is showing, so the guard has to stay
        // alive until the function returns.
        DisabledControls quieto(*form->cdsParcela, DisabledControls::RestoreCursor);
        for (form->cdsParcela->First(); !form->cdsParcela->Eof(); form->cdsParcela->Next())
            r << QStringLiteral("%1:%2:%3")
                     .arg(form->cdsParcela->FieldByName(QStringLiteral("NParcela")).AsInteger())
                     .arg(form->cdsParcela->FieldByName(QStringLiteral("Prazo")).AsInteger())
                     .arg(form->cdsParcela->FieldByName(QStringLiteral("Percentual")).AsCurrency().toFixed(2));
        return r.join(QLatin1Char('|'));
    }

    // Types the term and share of the copy's row number, and posts it.
    static std::optional<QString> Editar(TFCadPlanoPagto* form, int numero, const char* prazo, const char* percentual)
    {
        // Returns the error text, or nullopt when the row was posted. Numbers are given as a user
        // types them, with a decimal comma ("33,33"), while Copia and Parcelas answer with a
        // point.
        TKyClientDataSet* c = form->cdsParcela;
        EXPECT_TRUE(c->Locate(QStringLiteral("NParcela"), Variant(numero)));
        c->Edit();
        // Setting the fields and posting share one lambda, so a value refused at either moment is
        // reported the same way. A refused term also means that the share is not set.
        auto erro = Erro([&] {
            c->FieldByName(QStringLiteral("Prazo")).setText(QLatin1String(prazo));
            c->FieldByName(QStringLiteral("Percentual")).setText(QLatin1String(percentual));
            c->Post();
        });
        // A refused row would stay in edit with the bad values. Cancelling restores it, so the
        // next Copia or Editar starts from the last accepted row.
        if (erro)
            c->Cancel();
        return erro;
    }

    // Makes the database itself refuse one row, which lets a test fail a save halfway through. The
    // condition is tested against each row, for example NEW.NParcela = 2 lets the first instalment
    // through and stops the second.
    static void Gatilho(const char* nome, const char* momento, const char* condicao)
    {
        KyTestDb::instance().exec(
            {QStringLiteral("CREATE TRIGGER %1 %2 ON PlanoPagtoParcelas FOR EACH ROW"
                            " IF %3 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'; END IF")
                 .arg(QLatin1String(nome), QLatin1String(momento), QLatin1String(condicao))});
    }
};

// All shares but the last are 100 / n rounded to two decimals, and the last is 100 minus the
// others. For 3 that is 2 x 33.33 = 66.66, leaving 33.34; for 6 it is 5 x 16.67 = 83.35, leaving
// 16.65. The last share may thus be larger or smaller than the rest.
TEST_F(Planos, DivisaoIgualArredondaADuasCasasEAUltimaFicaComOResto)
{
    struct Caso {
        int parcelas;
        const char* parte;
        const char* ultima;
    };
    for (const Caso c : {Caso{1, "100", "100"}, Caso{3, "33.33", "33.34"}, Caso{6, "16.67", "16.65"},
                         Caso{7, "14.29", "14.26"}, Caso{49, "2.04", "2.08"}, Caso{50, "2", "2"}}) {
        SCOPED_TRACE(c.parcelas);
        const std::vector<Currency> partes = DividirParcelas(c.parcelas);
        // Fatal, because front() and back() on an empty vector are undefined.
        ASSERT_EQ(int(partes.size()), c.parcelas);
        EXPECT_EQ(partes.front().toString(), QLatin1String(c.parte));
        EXPECT_EQ(partes.back().toString(), QLatin1String(c.ultima));
    }
    for (int n = 1; n <= MaxParcelasPlano; ++n) {
        SCOPED_TRACE(n);
        const std::vector<Currency> partes = DividirParcelas(n);
        Currency total;
        for (std::size_t i = 0; i < partes.size(); ++i) {
            total += partes[i];
            // A share equal to its own rounding has no hidden third decimal, so what is shown is
            // exactly what is added up.
            EXPECT_EQ(partes[i], partes[i].rounded(2));
            // Guards the last share, which absorbs every rounding up. At 50 instalments the other
            // 49 can gain at most 0.005 each, 0.245 in all, well below a share of 2.
            EXPECT_GT(partes[i], Currency(0));
            if (i + 1 < partes.size()) {
                EXPECT_EQ(partes[i], partes.front());
            }
        }
        EXPECT_EQ(total, Currency(100));
    }
    // The values just outside the accepted range of 1 to 50. The split refuses them itself, with
    // the same message the form gives when the plan is posted.
    for (int n : {0, 51})
        EXPECT_EQ(Erro([&] { DividirParcelas(n); }), QStringLiteral("Valor inválido no campo 'Nº parcelas'")) << n;
}

TEST_F(Planos, NovoPlanoNasceComUmaParcelaEGravaAsParcelasComOPlano)
{
    // Gathers the text of the message boxes in textos and answers them from respostas. It is
    // created before the form, so boxes raised from then on are recorded.
    Mensagens caixas;
    TFCadPlanoPagto* form = ExibirCadPlanoPagto();
    EXPECT_EQ(form->HelpContext(), 25);
    EXPECT_TRUE(form->dsMestre->IsEmpty()) << "opens empty";
    // There is no plan yet whose instalments could be shown.
    EXPECT_FALSE(form->pagParcelas->isPageEnabled());
    form->dsMestre->Append();
    for (const auto& [campo, valor] :
         {std::pair{"NParcelas", "1"}, {"Desconto", "0"}, {"Acrescimo", "0"}, {"Inativo", "0"}, {"UsaNaVenda", "0"}})
        EXPECT_EQ(form->dsMestre->FieldByName(QLatin1String(campo)).AsString(), QLatin1String(valor)) << campo;
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ NOVO"));

    // The count is checked before the plan is written; a refused one writes nothing.
    Field& n = form->dsMestre->FieldByName(QStringLiteral("NParcelas"));
    for (const char* recusado : {"0", "51"}) {
        // This call is outside Erro on purpose: the field accepts the text and the refusal comes
        // from Post.
        n.setText(QLatin1String(recusado));
        EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), QStringLiteral("Valor inválido no campo 'Nº parcelas'"))
            << recusado;
        // The refused post leaves the record in insert, which is why 50 can be typed below without
        // a new Append.
        EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PlanoPagto WHERE Descricao = 'ZZ NOVO'")), 0);
    n.setText(QStringLiteral("50"));
    EXPECT_TRUE(caixas.textos.isEmpty()) << "no question on a new plan";
    form->Assistente->setActivePage(form->pagParcelas);
    // Comparing the whole list also proves that there was just one box, the notice, and no
    // question.
    EXPECT_EQ(caixas.textos, QStringList{SGerado});
    const int plano = Plano(form);
    // Fifty rows of exactly 2 make 100 with nothing left over, so the last share is no exception
    // here.
    EXPECT_EQ(
        Contar(QStringLiteral(
                   "SELECT COUNT(*) FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :P AND PercentualPagamento = 2"),
               {{"P", plano}}),
        50);
    EXPECT_EQ(Contar(QStringLiteral("SELECT SUM(PercentualPagamento) FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :P"),
                     {{"P", plano}}),
              100);
    EXPECT_EQ(form->cdsParcela->RecordCount(), 50);

    form->Close();
    Processar();
    TFCadPlanoPagto* um = NovoPlano("ZZ A VISTA", "1");
    EXPECT_EQ(Parcelas(Plano(um)), QStringLiteral("1:0:100.00"));
    EXPECT_EQ(Copia(um), QStringLiteral("1:0:100.00"));
    // Nothing has been edited yet, so there is nothing to save, though the copy can be reloaded.
    EXPECT_FALSE(um->navParcelaSalvar->isEnabled());
    EXPECT_TRUE(um->navParcelaAtualizar->isEnabled());
    // Instalments come only from the split: the copy takes no new row.
    EXPECT_EQ(Erro([&] { um->cdsParcela->Append(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(um->cdsParcela->RecordCount(), 1);
}

TEST_F(Planos, NovoNumeroDeParcelasPerguntaERegeraSoQuandoMuda)
{
    Mensagens caixas;
    TFCadPlanoPagto* form = NovoPlano("ZZ TRES", "3");
    const int plano = Plano(form);
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:0:33.33|2:0:33.33|3:0:33.34"));
    EXPECT_EQ(Copia(form), QStringLiteral("1:0:33.33|2:0:33.33|3:0:33.34"));
    // Terms become 30, 60 and 90. The shares are typed again as they were, the last one as 33,34,
    // because the save demands a total of exactly 100. The QByteArray temporary lives until Editar
    // has returned, so its pointer stays valid during the call.
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(Editar(form, i, QByteArray::number(30 * i).constData(), i == 3 ? "33,34" : "33,33"), std::nullopt);
    EXPECT_TRUE(form->navParcelaSalvar->isEnabled());
    form->SalvarParcelas();
    EXPECT_FALSE(form->navParcelaSalvar->isEnabled());
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:30:33.33|2:60:33.33|3:90:33.34"));

    // A plan saved with its count unchanged keeps its adjusted instalments.
    caixas.textos.clear();
    form->Assistente->setActivePage(form->pagMestre);
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ TRES VEZES"));
    // Posts a plan where just the description changed: the instalments are not split again, so the
    // terms 30, 60 and 90 survive.
    form->Assistente->setActivePage(form->pagParcelas);
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:30:33.33|2:60:33.33|3:90:33.34"));

    form->Assistente->setActivePage(form->pagMestre);
    form->dsMestre->Edit();
    Field& n = form->dsMestre->FieldByName(QStringLiteral("NParcelas"));
    // The answer has to be in place before setText, since the question is raised inside that call
    // and not at Post.
    caixas.respostas = {mrNo};
    n.setText(QStringLiteral("4"));
    EXPECT_EQ(caixas.textos, QStringList{SPergunta});
    EXPECT_EQ(n.AsInteger(), 3) << "No keeps the count";
    caixas.respostas = {mrYes};
    n.setText(QStringLiteral("4"));
    EXPECT_EQ(n.AsInteger(), 4);
    form->Assistente->setActivePage(form->pagParcelas);
    // Fatal, because last() on an empty list is undefined.
    ASSERT_FALSE(caixas.textos.isEmpty());
    // Just the last text is compared, since the list already holds the question twice, once for No
    // and once for Yes.
    EXPECT_EQ(caixas.textos.last(), SGerado);
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:0:25.00|2:0:25.00|3:0:25.00|4:0:25.00")) << "the old terms are lost";
    EXPECT_EQ(Copia(form), QStringLiteral("1:0:25.00|2:0:25.00|3:0:25.00|4:0:25.00"));
}

// There are two levels of checking: a row's term and share when it is edited, and the total of 100
// when the copy is saved. In between, the copy may hold a total that does not add up.
TEST_F(Planos, CopiaRecusaPrazoEParteForaDosLimitesESoGravaOTotalDeCem)
{
    Mensagens caixas;
    TFCadPlanoPagto* form = NovoPlano("ZZ DUAS", "2");
    const int plano = Plano(form);
    struct Caso {
        const char* prazo;
        const char* percentual;
        const char* erro; // nullptr: kept
        const char* copia;
    };
    // Shares are rounded before the check: 0,004 becomes 0.00 and is refused as zero, while 49,994
    // becomes 49.99 and is kept. A term of 0 is valid, -1 is not. The accepted case must stay
    // last, because it changes the copy that the refused ones expect at 50.00.
    for (const Caso c : {Caso{"-1", "50", "Valor inválido no campo 'Prazo'", "1:0:50.00|2:0:50.00"},
                         Caso{"0", "0", "Valor inválido no campo 'Percentual'", "1:0:50.00|2:0:50.00"},
                         Caso{"0", "0,004", "Valor inválido no campo 'Percentual'", "1:0:50.00|2:0:50.00"},
                         Caso{"0", "100,01", "Valor inválido no campo 'Percentual'", "1:0:50.00|2:0:50.00"},
                         Caso{"15", "49,994", nullptr, "1:15:49.99|2:0:50.00"}}) {
        SCOPED_TRACE(std::string(c.prazo) + " " + c.percentual);
        const auto erro = Editar(form, 1, c.prazo, c.percentual);
        if (c.erro)
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        else
            EXPECT_EQ(erro, std::nullopt);
        EXPECT_EQ(Copia(form), QLatin1String(c.copia));
    }
    // The copy now holds 49.99 + 50.00 = 99.99, one cent short.
    EXPECT_EQ(Erro([&] { form->SalvarParcelas(); }), QStringLiteral("O total das parcelas deve ser igual a 100%"));
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:0:50.00|2:0:50.00")) << "nothing written";
    EXPECT_TRUE(form->navParcelaSalvar->isEnabled());

    // A share rounds half away from zero before it is checked and kept.
    ASSERT_EQ(Editar(form, 2, "30", "50,005"), std::nullopt);
    // 50,005 has to become 50.01 for the total to close: 49.99 + 50.01 = 100.00. Rounding half to
    // even would give 50.00, and the save below would be refused at 99.99.
    EXPECT_EQ(Copia(form), QStringLiteral("1:15:49.99|2:30:50.01"));
    // Leaving the page saves without asking.
    caixas.textos.clear();
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_TRUE(caixas.textos.isEmpty());
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:15:49.99|2:30:50.01"));
    // The copy is closed with the page, so coming back loads it again from the stored rows.
    EXPECT_FALSE(form->cdsParcela->Active());

    // Cancelar answered Yes gives the stored instalments back.
    form->Assistente->setActivePage(form->pagParcelas);
    // Changes just the term, from 15 to 99, and the cancel must bring 15 back.
    ASSERT_EQ(Editar(form, 1, "99", "49,99"), std::nullopt);
    caixas.respostas = {mrYes};
    form->navParcelaCancelarClick();
    EXPECT_EQ(Copia(form), QStringLiteral("1:15:49.99|2:30:50.01"));
    EXPECT_FALSE(form->navParcelaSalvar->isEnabled());
}

// Plan and instalments are written together or not at all. The test breaks the write in three
// places: saving the copy, changing the count of a stored plan, and inserting a new plan.
TEST_F(Planos, FalhaAoGravarParcelasDesfazOPlanoEMantemACopia)
{
    Mensagens caixas;
    TFCadPlanoPagto* form = NovoPlano("ZZ DUAS", "2");
    const int plano = Plano(form);

    // Writing the instalments of a saved plan fails on the second one: neither is changed, the copy
    // keeps the user's edits, and the save goes through once the failure is gone.
    Gatilho("TR_Teste_PlanoPagtoParcelas_Alteracao", "BEFORE UPDATE", "NEW.NParcela = 2");
    // The shares 40 and 60 add up to 100, so the save passes the form's own check and the failure
    // can come from the trigger.
    ASSERT_EQ(Editar(form, 1, "10", "40"), std::nullopt);
    ASSERT_EQ(Editar(form, 2, "20", "60"), std::nullopt);
    // With no error at all, value_or yields an empty string, which does not contain the text, so
    // the check fails as it should.
    EXPECT_TRUE(Erro([&] { form->SalvarParcelas(); }).value_or(QString()).contains(QStringLiteral("falha de teste")));
    // The trigger lets the first instalment through, so finding it still at 1:0:50.00 shows that
    // the write was undone as a whole.
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:0:50.00|2:0:50.00"));
    EXPECT_EQ(Copia(form), QStringLiteral("1:10:40.00|2:20:60.00"));
    EXPECT_TRUE(form->navParcelaSalvar->isEnabled());
    // With the trigger gone, the same copy is saved without typing anything again.
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TR_Teste_PlanoPagtoParcelas_Alteracao")});
    form->SalvarParcelas();
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:10:40.00|2:20:60.00"));

    // A new count whose instalments cannot be written leaves the plan as it was.
    caixas.textos.clear();
    // Splitting into 3 inserts a third row, which this refuses. The stored plan has two rows, so
    // nothing before the new count is affected.
    Gatilho("TR_Teste_PlanoPagtoParcelas_Inclusao", "BEFORE INSERT", "NEW.NParcela = 3");
    form->Assistente->setActivePage(form->pagMestre);
    form->dsMestre->Edit();
    caixas.respostas = {mrYes};
    form->dsMestre->FieldByName(QStringLiteral("NParcelas")).setText(QStringLiteral("3"));
    // Post is called directly rather than through a page change, so that the error reaches Erro.
    EXPECT_TRUE(Erro([&] { form->dsMestre->Post(); }).has_value());
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsEdit);
    // The stored count is still 2: the plan's own update was undone along with its instalments.
    EXPECT_EQ(Contar(QStringLiteral("SELECT NParcelas FROM PlanoPagto WHERE Id = :P"), {{"P", plano}}), 2);
    EXPECT_EQ(Parcelas(plano), QStringLiteral("1:10:40.00|2:20:60.00"));
    form->dsMestre->Cancel();

    // Nor is a new plan written without its instalments.
    form->dsMestre->Append();
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ FALHA"));
    form->dsMestre->FieldByName(QStringLiteral("NParcelas")).setText(QStringLiteral("3"));
    EXPECT_TRUE(Erro([&] { form->dsMestre->Post(); }).has_value());
    EXPECT_EQ(form->dsMestre->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("Id")).IsNull())
        << "the key of the refused insert is not kept";
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PlanoPagto WHERE Descricao = 'ZZ FALHA'")), 0);
    form->dsMestre->Cancel();
    // The list was cleared before the two failed posts, so it shows that the notice comes after a
    // successful write and not before it.
    EXPECT_FALSE(caixas.textos.contains(SGerado));
}

TEST_F(Planos, ExcluirOPlanoExcluiSuasParcelasAuditadas)
{
    Mensagens caixas;
    TFCadPlanoPagto* form = NovoPlano("ZZ EXCLUIR", "3");
    const int plano = Plano(form);
    // The keys are read before the delete, because afterwards only the history still knows them.
    const QString ids =
        kyforms::Lista(QStringLiteral("SELECT Id FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :P"), {{"P", plano}});
    form->Assistente->setActivePage(form->pagMestre);
    form->dsMestre->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PlanoPagto WHERE Id = :P"), {{"P", plano}}), 0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM PlanoPagtoParcelas WHERE PlanoPagto_Id = :P"), {{"P", plano}}), 0);
    // Restricting the search to one attribute gives one history row per deleted instalment, hence
    // 3. FIND_IN_SET needs commas, so the list from Lista is converted, for example '7|8|9' to
    // '7,8,9'.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'PlanoPagtoParcelas'"
                                    " AND Operacao = 'Exclusao' AND Atributo = 'PercentualPagamento'"
                                    " AND FIND_IN_SET(Chave, REPLACE(:Ids, '|', ','))"),
                     {{"Ids", ids}}),
              3);
}

class Feriados : public Tabelas {
protected:
    void SetUp() override
    {
        // The base class prepares the database first; the country then goes in before the state
        // that refers to it.
        Tabelas::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9701, 'ZZ PAIS', 'ZZ')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (9701, 'ZY', 'ZZ ESTADO', 9701)"),
        });
    }
};

TEST_F(Feriados, FixoPerdeADataEMovelPerdeDiaEMes)
{
    TFCadFeriado* form = ExibirCadFeriado();
    EXPECT_TRUE(form->dsMestre->IsEmpty()) << "opens empty";
    struct Caso {
        const char* tipo;
        const char* dia;
        const char* mes;
        const char* data;
        const char* erro;     // nullptr: saved
        const char* guardado; // type|day|month|date
    };
    // The first two cases fill in day, month and date alike, and the type decides which are kept.
    // "FIXO" in capitals still counts as the fixed type, since it is the month that is missed.
    // Dates are typed day first: 03/04/2026 is stored as 2026-04-03.
    for (const Caso c : {Caso{"Fixo", "25", "12", "03/04/2026", nullptr, "Fixo|25|12|-"},
                         Caso{"Móvel", "25", "12", "03/04/2026", nullptr, "Móvel|-|-|2026-04-03"},
                         Caso{"Fixo", "", "12", "", "O campo 'Dia' não pode ficar em branco.", nullptr},
                         Caso{"FIXO", "25", "", "", "O campo 'Mês' não pode ficar em branco.", nullptr},
                         Caso{"Móvel", "", "", "", "O campo 'Data' não pode ficar em branco.", nullptr}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.dia + "/" + c.mes + " " + c.data);
        form->dsMestre->Append();
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Fixo"));
        form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ FERIADO"));
        // Decoded as UTF-8 because of the accent in "Móvel"; read as Latin-1 it would become two
        // wrong characters and match no type.
        form->dsMestre->FieldByName(QStringLiteral("Tipo")).setText(QString::fromUtf8(c.tipo));
        form->dsMestre->FieldByName(QStringLiteral("Dia")).setText(QLatin1String(c.dia));
        form->dsMestre->FieldByName(QStringLiteral("Mes")).setText(QLatin1String(c.mes));
        form->dsMestre->FieldByName(QStringLiteral("DataMovel")).setText(QLatin1String(c.data));
        // The type is set before day, month and date, so clearing the unused fields when the type
        // changes would not be enough: values entered later must be dropped too.
        const auto erro = Erro([&] { form->dsMestre->Post(); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
            form->dsMestre->Cancel();
            continue;
        }
        ASSERT_EQ(erro, std::nullopt);
        // CONCAT_WS skips NULL arguments, so without the IFNULL an empty field would vanish and
        // shift the others. The '-' keeps each value in its place.
        EXPECT_EQ(Texto(QStringLiteral(
                            "SELECT CONCAT_WS('|', Tipo, IFNULL(Dia, '-'), IFNULL(Mes, '-'), IFNULL(DataMovel, '-'))"
                            " FROM Feriado WHERE Id = :Id"),
                        {{"Id", form->dsMestre->FieldByName(QStringLiteral("Id")).Value()}}),
                  QString::fromUtf8(c.guardado));
    }
}

TEST_F(Feriados, TipoHabilitaDiaEMesOuDataEAUFVaziaENacional)
{
    TFCadFeriado* form = ExibirCadFeriado();
    form->dsMestre->Append();
    EXPECT_TRUE(form->edtDia->isEnabled());
    EXPECT_TRUE(form->edtMes->isEnabled());
    EXPECT_FALSE(form->dtpDataMovel->isEnabled());
    form->dsMestre->FieldByName(QStringLiteral("Tipo")).setText(QStringLiteral("Móvel"));
    EXPECT_FALSE(form->edtDia->isEnabled());
    EXPECT_TRUE(form->dtpDataMovel->isEnabled());
    // The user's choice in the box.
    form->cbxTipo->ComboBox()->setCurrentIndex(0);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the signal
    // is sent by hand.
    emit form->cbxTipo->ComboBox()->activated(0);
    EXPECT_TRUE(form->edtDia->isEnabled());
    EXPECT_FALSE(form->dtpDataMovel->isEnabled());

    Field& uf = form->dsMestre->FieldByName(QStringLiteral("UF_Sigla"));
    EXPECT_EQ(Erro([&] { uf.setText(QStringLiteral("QQ")); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: QQ"));
    // The look-up ignores case: "zy" finds the state stored as 'ZY' and fills in both its key and
    // its name.
    uf.setText(QStringLiteral("zy"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("UF_Id")).AsInteger(), 9701);
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("UF_Nome")).AsString(), QStringLiteral("ZZ ESTADO"));
    form->dsMestre->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("ZZ ESTADUAL"));
    // Unlike the plan's number of instalments, day and month are checked as soon as the text is
    // set, before any Post.
    for (const auto& [campo, rotulo, fora] :
         {std::tuple{"Dia", "Dia", "32"}, {"Mes", "Mês", "13"}, {"Mes", "Mês", "0"}})
        EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QLatin1String(campo)).setText(QLatin1String(fora)); }),
                  MsgCampo(ResText::FieldRangeError, QString::fromUtf8(rotulo)))
            << campo << " " << fora;
    form->dsMestre->FieldByName(QStringLiteral("Dia")).setText(QStringLiteral("19"));
    form->dsMestre->FieldByName(QStringLiteral("Mes")).setText(QStringLiteral("12"));
    form->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Tipo, '/', UF_Id) FROM Feriado WHERE Descricao = 'ZZ ESTADUAL'")),
              QStringLiteral("Fixo/9701"))
        << "the type chosen in the box";

    form->dsMestre->Edit();
    // An empty abbreviation is not looked up as an unknown state; it clears the key and the name,
    // and the holiday is stored with a NULL UF_Id.
    uf.setText(QString());
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("UF_Id")).IsNull());
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("UF_Nome")).IsNull());
    form->dsMestre->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT IFNULL(UF_Id, 'nacional') FROM Feriado WHERE Descricao = 'ZZ ESTADUAL'")),
              QStringLiteral("nacional"));
}

} // namespace tabelasPlanos
