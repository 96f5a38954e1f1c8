// The BP-e direct-emission rules on the rule life cycle: the confirmation's checks as a table (the
// agencies or boarding points a rule's kind needs, its frequency with a period), the freeze of a
// confirmed rule on its lists and on the set-based buttons, the return to pending; the lists'
// own rules (agencies by state added once, a duplicate agency or line refused, a line typed short
// looked up in full, the kind of a rule keeping either agencies or boarding points) and the
// frequency's weekday rule.

#include "EmissaoDiretaBPe.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "uCicloRegra.h"
#include "uConfSenhaDlg.h"
#include "uConfigEmitirBPe.h"
#include "uConfigEmitirBPeSituacaoDlg.h"
#include "KyStdCtrls.h"

#include "fiscal_apoio.h"

#include <functional>

namespace emissaoDireta {
namespace {

using namespace fiscal;
using kyforms::Mensagens;
using kyforms::Processar;
using kyforms::UltimoId;

// The password typed into the re-check dialog. Its hash is stored for user 7, so the two must come
// from this one constant.
const QString kSenha = QStringLiteral("Fiscal123");

// Arms the answer to the next modal dialog, so it has to be called before the click that opens it:
// that click does not return until the dialog is closed. An empty password stands for Cancel.
void ResponderSenha(const QString& senha)
{
    whenModal([senha](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        if (!d) {
            ADD_FAILURE() << "no password re-check";
            return;
        }
        d->edtSenha->setText(senha);
        d->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
        // The pending events are processed so that the dialog can act on its result. A dialog
        // still open afterwards is closed, which keeps the test from hanging in it.
        Processar();
        closeIfOpen(*d);
    });
}

class EmissaoDireta : public FiscalTeste {
protected:
    // Hashed once for the whole suite, since every test stores the same hash for the same user.
    static void SetUpTestSuite() { hash = GerarHashSenha(kSenha); }

    void SetUp() override
    {
        FiscalTeste::SetUp();
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        Exec(QStringLiteral("UPDATE Usuarios SET SenhaHash = :H WHERE IdUser = 7"), {{"H", hash}});
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (1, 'ZZ DER', 1)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " Tipo, PoderConcedente_Id) VALUES (1, '00012', 10, 1, 3, 'Rodoviário', 1)"),
            QStringLiteral("INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, Confirmado) VALUES"
                           " (1, 1, 'Ida', '08:00:00', 1)"),
        });
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZ"), QString(), false};
        // The global registration keeps a pointer to a member of this fixture, which lives no
        // longer than the test. TearDown has to take it back.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // The base cleans up while the user control is still registered. The pointer is cleared
        // afterwards, before the member it refers to is destroyed.
        FiscalTeste::TearDown();
        SetUserControl(nullptr);
    }

    // A pending rule (minutes before boarding: 0 keeps agencies) with its creation's situation row.
    static int Regra(int Tempo = 0, int Confirmado = 0)
    {
        Exec(QStringLiteral("INSERT INTO ConfigEmitirBPe (Descricao, TempoEmissaoAntesEmbarque, Confirmado)"
                            " VALUES ('ZZ REGRA', :T, :C)"),
             {{"T", Tempo}, {"C", Confirmado}});
        // The id must be read before the next insert, which would replace the last generated id
        // with its own.
        const int id = UltimoId();
        Exec(QStringLiteral("INSERT INTO ConfigEmitirBPeSituacao (ConfigEmitirBPe_Id, Situacao, Obs, Usuario_Id)"
                            " VALUES (:R, 'Normal', 'Sistema', 7)"),
             {{"R", id}});
        return id;
    }
    static void Secao(int Regra_Id, const char* Tabela, int Secao_Id)
    {
        // A table name cannot be a bound parameter, so it goes into the text. Pass only the table
        // constants here, while the values stay bound.
        Exec(QStringLiteral("INSERT INTO %1 (ConfigEmitirBPe_Id, Seccionamento_Id) VALUES (:R, :S)")
                 .arg(QLatin1String(Tabela)),
             {{"R", Regra_Id}, {"S", Secao_Id}});
    }
    // Every weekday, with one open period.
    static void FrequenciaComPeriodo(int Regra_Id)
    {
        Exec(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                            " VALUES (1, 1, 1, 1, 1, 1, 1, 'IGNORAR')"));
        // The frequency's id is kept now because the insert into Vigencia below generates another
        // one. The link row then takes f for the frequency and the latest id for the period.
        const int f = UltimoId();
        Exec(
            QStringLiteral("INSERT INTO ConfigEmitirBPeFrequencia (ConfigEmitirBPe_Id, Frequencia_Id) VALUES (:R, :F)"),
            {{"R", Regra_Id}, {"F", f}});
        Exec(QStringLiteral("INSERT INTO Vigencia (DataInicial, ObsInicial) VALUES ('2030-01-01', 'INICIO')"));
        Exec(QStringLiteral("INSERT INTO FrequenciaVigencia (Frequencia_Id, Vigencia_Id) VALUES (:F, :V)"),
             {{"F", f}, {"V", UltimoId()}});
    }
    static QString Situacoes(int Regra_Id)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs) FROM ConfigEmitirBPeSituacao"
                                    " WHERE ConfigEmitirBPe_Id = :R ORDER BY Id"),
                     {{"R", Regra_Id}});
    }
    static int Confirmado(int Regra_Id)
    {
        // Contar returns the first value of the query, so here it gives the flag itself, 0 or 1,
        // and not a number of rows.
        return Contar(QStringLiteral("SELECT Confirmado FROM ConfigEmitirBPe WHERE Id = :R"), {{"R", Regra_Id}});
    }
    static int Linhas(const char* Tabela, int Regra_Id)
    {
        return Contar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ConfigEmitirBPe_Id = :R").arg(QLatin1String(Tabela)),
            {{"R", Regra_Id}});
    }
    static TFConfigEmitirBPe* Abrir(int Regra_Id)
    {
        return TFBaseAssDB::ClassExibir<TFConfigEmitirBPe>(QStringLiteral("ConfigEmitirBPe.Id = ")
                                                           + QString::number(Regra_Id));
    }
    static std::optional<QString> Confirmar(TFConfigEmitirBPe* f)
    {
        // The question is answered with Yes and the password is armed before the click, because
        // both dialogs open inside it. No exception gives an empty optional.
        Mensagens m(mrYes);
        ResponderSenha(kSenha);
        return Erro([&] { f->Ciclo()->mniConfirmarClick(); });
    }

    static inline QString hash;
    TKyUserControl controle;
};

TEST_F(EmissaoDireta, ConfirmacaoPeloTipoDaRegra)
{
    struct Caso {
        const char* nome;
        // Kept as a function so that each rule is created only when its turn comes in the loop,
        // right before its form opens.
        std::function<int()> regra;
        QString erro;
    };
    // The 30 minutes in the second case make it a rule of boarding points, so the agency it holds
    // does not count. The third case has its agency and fails only for lack of a frequency.
    const Caso casos[] = {
        {"agências sem agência",
         [] {
             const int r = Regra();
             FrequenciaComPeriodo(r);
             return r;
         },
         QStringLiteral("Falta informar pelo menos uma agência para essa regra.")},
        {"embarques com uma agência só",
         [] {
             const int r = Regra(30);
             FrequenciaComPeriodo(r);
             Secao(r, STabelaAgenciasBPe, 1);
             return r;
         },
         QStringLiteral("Falta informar pelo menos um embarque para essa regra.")},
        {"sem frequência",
         [] {
             const int r = Regra();
             Secao(r, STabelaAgenciasBPe, 1);
             return r;
         },
         QStringLiteral("Falta informar a frequência da regra e sua respectiva vigência.")},
        {"embarques com embarque e frequência",
         [] {
             const int r = Regra(30);
             FrequenciaComPeriodo(r);
             Secao(r, STabelaEmbarquesBPe, 2);
             return r;
         },
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int r = c.regra();
        TFConfigEmitirBPe* f = Abrir(r);
        if (c.erro.isEmpty()) {
            EXPECT_EQ(Confirmar(f), std::nullopt);
            EXPECT_EQ(Confirmado(r), 1);
            EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema|Normal/Confirmou registro"));
        } else {
            // No password is armed on this path, since the refusal must come before any dialog.
            // The empty list of messages confirms that not even the question was asked.
            Mensagens m;
            EXPECT_EQ(Erro([&] { f->Ciclo()->mniConfirmarClick(); }), c.erro);
            EXPECT_TRUE(m.textos.isEmpty()) << "the check speaks before the question";
            EXPECT_EQ(Confirmado(r), 0);
        }
        // The form is released so that the next case opens a new one, with nothing left over from
        // this rule.
        kyforms::LiberarForms();
    }
}

TEST_F(EmissaoDireta, ConfirmadaCongeladaAteVoltarPendente)
{
    // The rule is inserted already confirmed, without going through the confirmation. That is why
    // it needs no frequency and why its history below has no confirmation entry.
    const int r = Regra(0, 1);
    Secao(r, STabelaAgenciasBPe, 1);
    TFConfigEmitirBPe* f = Abrir(r);
    f->Assistente->setActivePage(f->Agencia.Pagina);
    EXPECT_EQ(Erro([&] { f->Agencia.DS->Append(); }), SMsgRegraConfirmada);
    // The buttons for whole sets write without passing through the list's dataset, so its guard
    // does not cover them and they must refuse a confirmed rule on their own.
    EXPECT_EQ(Erro([&] { AdicionarSecoesUFRegraBPe(C(), STabelaAgenciasBPe, r, kPR); }), SMsgRegraConfirmada);
    EXPECT_EQ(Erro([&] { LimparListaRegraBPe(C(), STabelaAgenciasBPe, r); }), SMsgRegraConfirmada);
    EXPECT_EQ(Linhas(STabelaAgenciasBPe, r), 1);

    {
        Mensagens m(mrYes);
        ResponderSenha(kSenha);
        EXPECT_EQ(Erro([&] { f->Ciclo()->mniVoltarPendenteClick(); }), std::nullopt);
        // value(0) gives an empty string if no question was asked, so the comparison fails cleanly
        // instead of reading past the list.
        EXPECT_EQ(m.textos.value(0), SPerguntaVoltarPendente);
    }
    EXPECT_EQ(Confirmado(r), 0);
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema|Normal/Voltou pendente o registro"));
    Mensagens m;
    EXPECT_EQ(Erro([&] { f->Ciclo()->mniVoltarPendenteClick(); }), SMsgRegraNaoConfirmada);
    // Pending again, the state's sections go in: once, whatever the number of clicks.
    EXPECT_EQ(AdicionarSecoesUFRegraBPe(C(), STabelaAgenciasBPe, r, kPR), 1) << "0002; 0001 was there";
    EXPECT_EQ(AdicionarSecoesUFRegraBPe(C(), STabelaAgenciasBPe, r, kPR), 0);
    EXPECT_EQ(Linhas(STabelaAgenciasBPe, r), 2);
}

TEST_F(EmissaoDireta, ListasDaRegraESeuTipo)
{
    const int r = Regra();
    Secao(r, STabelaAgenciasBPe, 1);
    TFConfigEmitirBPe* f = Abrir(r);

    // A second row of the same agency is refused in the write, and so is a second row of a line.
    f->Assistente->setActivePage(f->Agencia.Pagina);
    f->Agencia.DS->Append();
    // Typing 1 finds section 0001, which the rule already holds. The comparison is therefore made
    // on the section found and not on the text typed.
    f->Agencia.DS->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { f->Agencia.DS->Post(); }), SMsgAgenciaExistenteBPe);
    f->Agencia.DS->Cancel();
    f->Assistente->setActivePage(f->Linha.Pagina);
    // The first pass saves the line and the second is refused. That refused row is still pending
    // when the loop ends, so the Cancel below drops it before the page changes.
    for (int i = 0; i < 2; ++i) {
        f->Linha.DS->Append();
        f->Linha.DS->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("00012"));
        const auto erro = Erro([&] { f->Linha.DS->Post(); });
        EXPECT_EQ(erro, i == 0 ? std::nullopt : std::optional(QStringLiteral("Registro duplicado.")));
    }
    f->Linha.DS->Cancel();

    // A schedule named by its line typed short, its time and direction.
    f->Assistente->setActivePage(f->Horario.Pagina);
    TKyZDataSet& h = *f->Horario.DS;
    h.Append();
    // The code is filled up with zeros to five digits before the lookup: 12 becomes 00012 here,
    // and 99 becomes 00099 in the refusal further down.
    h.FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("12"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("Linha_Codigo")).AsString(), QStringLiteral("00012"));
    h.FieldByName(QStringLiteral("Horario_HoraSaida")).setText(QStringLiteral("08:00"));
    h.FieldByName(QStringLiteral("Horario_Sentido")).setText(QStringLiteral("1"));
    // Line, time and direction together pick the schedule. Direction 1 finds the one stored as
    // Ida.
    EXPECT_EQ(h.FieldByName(QStringLiteral("Horario_Id")).AsInteger(), 1);
    h.Post();
    EXPECT_EQ(Erro([&] { h.FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("99")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00099"));

    // An advance before boarding turns the rule into one of boarding points: its agencies go; and
    // back.
    f->Assistente->setActivePage(f->pagMestre);
    f->dsMestre->Edit();
    // Saving a non-zero advance empties the agency list in the database and swaps the enabled
    // pages. Setting it back to 0 empties the boarding points in the same way, while the list of
    // lines survives both changes.
    f->dsMestre->FieldByName(QStringLiteral("TempoEmissaoAntesEmbarque")).setAsInteger(30);
    f->dsMestre->Post();
    EXPECT_EQ(Linhas(STabelaAgenciasBPe, r), 0);
    EXPECT_FALSE(f->Agencia.Pagina->isPageEnabled());
    EXPECT_TRUE(f->Embarque.Pagina->isPageEnabled());
    Secao(r, STabelaEmbarquesBPe, 2);
    f->dsMestre->Edit();
    f->dsMestre->FieldByName(QStringLiteral("TempoEmissaoAntesEmbarque")).setAsInteger(0);
    f->dsMestre->Post();
    EXPECT_EQ(Linhas(STabelaEmbarquesBPe, r), 0);
    EXPECT_EQ(Linhas("ConfigEmitirBPeLinha", r), 1);

    // A pending rule goes with every list, frequency and situation.
    FrequenciaComPeriodo(r);
    f->dsMestre->Delete();
    for (const char* t :
         {"ConfigEmitirBPeLinha", "ConfigEmitirBPeHorario", "ConfigEmitirBPeFrequencia", "ConfigEmitirBPeSituacao"})
        EXPECT_EQ(Linhas(t, r), 0) << t;
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ConfigEmitirBPe")), 0);
    // This table has no rule id, so it is counted whole. That works because the rule just deleted
    // was the only one with a frequency.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FrequenciaVigencia")), 0);
}

TEST_F(EmissaoDireta, FrequenciaSemDiaSoComFeriadoIncluido)
{
    const int r = Regra();
    TFConfigEmitirBPe* f = Abrir(r);
    TCicloRegra::TFrequencias* fr = f->Ciclo()->FrequenciasVenda();
    f->Assistente->setActivePage(fr->Pagina);
    // No weekday is set in any of the three rows, so the holiday option alone decides. The error
    // is spelled out as an optional each time because the elements of the list must share one
    // type.
    for (const auto& [feriado, erro] : {std::pair{"Ignorar", std::optional(QStringLiteral("Frequência inválida."))},
                                        std::pair{"Excluir", std::optional(QStringLiteral("Frequência inválida."))},
                                        std::pair{"incluir", std::optional<QString>()}}) {
        SCOPED_TRACE(feriado);
        fr->DS->Append();
        fr->DS->FieldByName(QStringLiteral("Feriado")).setText(QLatin1String(feriado));
        EXPECT_EQ(Erro([&] { fr->DS->Post(); }), erro);
        // A refused row must be dropped before the next Append. The accepted one is already saved
        // and is the single row counted at the end.
        if (erro)
            fr->DS->Cancel();
    }
    EXPECT_EQ(Linhas("ConfigEmitirBPeFrequencia", r), 1);
}

// "Nova" of the situations: the dialog's situation and reason appended; once cancelled, refused.
TEST_F(EmissaoDireta, NovaSituacaoAteCancelada)
{
    const int r = Regra();
    TFConfigEmitirBPe* f = Abrir(r);
    f->Assistente->setActivePage(f->Ciclo()->pagSituacao);
    // Index 1 selects Bloqueado and index 2 Cancelado. A blocked rule still takes a new situation,
    // a cancelled one does not, so the cancellation has to come last.
    for (const auto& [indice, motivo] : {std::pair{1, "REVISÃO DA SEFAZ"}, std::pair{2, "REGRA SUBSTITUÍDA"}}) {
        // The callback answers one dialog, so it is armed again on each pass, before the click
        // that opens the dialog.
        whenModal([indice, motivo](QWidget* w) {
            auto* d = qobject_cast<TFConfigEmitirBPeSituacaoDlg*>(w);
            if (!d) {
                ADD_FAILURE() << "no situation dialog";
                return;
            }
            d->cbxSituacao->setItemIndex(indice);
            d->edtMotivo->setText(QString::fromUtf8(motivo));
            d->setModalResult(mrOk);
            Processar();
            closeIfOpen(*d);
        });
        EXPECT_EQ(Erro([&] { f->btnNovaSituacaoClick(); }), std::nullopt);
    }
    EXPECT_EQ(Situacoes(r), QStringLiteral("Normal/Sistema|Bloqueado/REVISÃO DA SEFAZ|Cancelado/REGRA SUBSTITUÍDA"));
    // The rule's own field shows the latest situation, although three are kept in the history.
    EXPECT_EQ(f->edtSituacao->Field()->AsString(), QStringLiteral("Cancelado"));
    EXPECT_EQ(f->Ciclo()->dsSituacao->RecordCount(), 3);
    // No dialog answer is armed here: the refusal has to come before the dialog opens.
    EXPECT_EQ(Erro([&] { f->btnNovaSituacaoClick(); }), QStringLiteral("Este registro já foi cancelado."));
}

} // namespace
} // namespace emissaoDireta
