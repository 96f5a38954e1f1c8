// The find-connection dialog (its period, its parameters over the first stretch, F5 into the
// registry) and the situation dialog with and without a connection.

#include "consconexao_apoio.h"

#include "KyDBGrid.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uHorarioConexaoSituacaoDlg.h"
#include "uLocalizarConexaoDlg.h"

#include <QLabel>
#include <QPushButton>

namespace horarios {
namespace {

using K = TKyJvWizardButtonKind;

// Drives the find-connection dialog and the situation dialog over rows planted in a test database,
// and checks messages, result rows, buttons and stored data. SetUp plants connections whose first
// trips differ in line, schedule time, trip time and date, so that each filter has its own
// expected answer. The search tests fill the edits, run the search and compare the ids Resultado
// reads from the grid's query with those Ids builds. Where a dialog runs modally, the whenModal
// handler is armed first, because the opening call does not return until the dialog closes.
class LocalizarConexaoDlg : public ConexaoTeste {
protected:
    void SetUp() override
    {
        ConexaoTeste::SetUp();
        // The schedule time and the trip time differ on purpose: tarde belongs to the 08:00
        // schedule but leaves at 09:00, and volta to the 14:00 one but leaves at 14:10. A filter
        // that read the wrong one of the two would return other ids.
        const int h1 = Horario("08:00", true);
        const int h3 = Horario("14:00", true, kLinhaConexao);
        ida = Viagem(h1, "2030-03-01", "08:00");
        volta = Viagem(h3, "2030-03-01", "14:10");
        tarde = Viagem(h1, "2030-03-31", "09:00");
        abril = Viagem(h3, "2030-04-01", "14:00");
        a = Conexao({ida, volta}, true);
        // volta is the second stretch of a and the first of b, so a search by its line tells
        // whether the filter looks at the first stretch alone.
        b = Conexao({volta, tarde}, false, a);
        c = Conexao({tarde});
        d = Conexao({abril});
        // This connection has no stretches and its id is not kept; it would show up as an extra
        // row or a higher count if a search let it in.
        Conexao({});
    }
    QString Resultado(TFLocalizarConexaoDlg& dlg)
    {
        QStringList r;
        TKyZReadOnlyQuery* q = dlg.qryResultado;
        // Walks the query itself, so the ids come out in the order of the result and the
        // comparisons check the sorting too.
        for (q->First(); !q->Eof(); q->Next())
            r << QString::number(q->FieldByName("Conexao_Id").AsInteger());
        return r.join(u' ');
    }
    QString Ids(std::initializer_list<int> ids)
    {
        QStringList r;
        for (int i : ids)
            r << QString::number(i);
        return r.join(u' ');
    }
    int ida = 0, volta = 0, tarde = 0, abril = 0;
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(LocalizarConexaoDlg, PeriodoDeTrintaDias)
{
    std::unique_ptr<TFLocalizarConexaoDlg> dlg(CreateForm<TFLocalizarConexaoDlg>());
    // A new dialog proposes today at both ends, before anything is typed.
    EXPECT_EQ(dlg->edtViagem_DataInicial->AsDate(), TDateTime::today());
    EXPECT_EQ(dlg->edtViagem_DataFinal->AsDate(), TDateTime::today());
    struct Caso {
        const char* inicial;
        const char* final;
        const char* erro; // nullptr: accepted
    };
    // The limit counts the difference between the dates: 01/03 to 31/03 is 30 days and passes,
    // 01/04 makes it 31 and is refused.
    const Caso casos[] = {
        {"01/03/2030", "31/03/2030", nullptr},
        {"01/03/2030", "01/04/2030", "O período não pode ser superior a 30 dias."},
        {"02/03/2030", "01/03/2030", "Período inválido."},
        {"", "01/03/2030", "O campo 'Data inicial' não pode ficar em branco."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.final);
        dlg->edtViagem_DataInicial->setText(QString::fromLatin1(caso.inicial));
        dlg->edtViagem_DataFinal->setText(QString::fromLatin1(caso.final));
        // An accepted period must raise nothing, which is the nullopt side of the comparison.
        EXPECT_EQ(Erro([&] { dlg->btnLocalizarClick(); }),
                  caso.erro ? std::optional<QString>(QString::fromUtf8(caso.erro)) : std::nullopt);
    }
    // The 30 days accepted list both ends of the period; an empty final date takes the initial one.
    dlg->edtViagem_DataInicial->setText(QStringLiteral("01/03/2030"));
    dlg->edtViagem_DataFinal->setText(QStringLiteral("31/03/2030"));
    dlg->btnLocalizarClick();
    // a leaves on 01/03 at 08:00, b on 01/03 at 14:10 and c on 31/03, the last day of the period;
    // d, on 01/04, stays out.
    EXPECT_EQ(Resultado(*dlg), Ids({a, b, c}));
    dlg->edtViagem_DataInicial->setText(QStringLiteral("01/04/2030"));
    dlg->edtViagem_DataFinal->setText(QString());
    dlg->btnLocalizarClick();
    EXPECT_EQ(dlg->edtViagem_DataFinal->Text(), QStringLiteral("01/04/2030"));
    EXPECT_EQ(Resultado(*dlg), Ids({d}));
}

TEST_F(LocalizarConexaoDlg, ParametrosDoPrimeiroTrecho)
{
    std::unique_ptr<TFLocalizarConexaoDlg> dlg(CreateForm<TFLocalizarConexaoDlg>());
    dlg->edtViagem_DataInicial->setText(QStringLiteral("01/03/2030"));
    dlg->edtViagem_DataFinal->setText(QStringLiteral("31/03/2030"));
    // No line: every line's, by departure; never the connection without stretches.
    dlg->btnLocalizarClick();
    // Of the five connections, d falls outside the period and the one without stretches is left
    // out, which leaves three.
    EXPECT_EQ(dlg->lblRegistros->text(), QStringLiteral("3 registro(s)"));
    EXPECT_TRUE(dlg->pagMestre->enabledButtons().contains(K::Finish));
    TKyZReadOnlyQuery* q = dlg->qryResultado;
    q->First();
    // The first row is a, whose first stretch is ida: 1 March 2030, a Friday, at 08:00.
    EXPECT_EQ(q->FieldByName("Linha_Saida").AsString(), QStringLiteral("00100"));
    EXPECT_EQ(q->FieldByName("Viagem_DataHoraSaida").DisplayText(), QStringLiteral("01/03  08:00  sex"));
    EXPECT_EQ(q->FieldByName("Trecho").AsString(), QStringLiteral("ORIGEM x GARAGEM"));
    EXPECT_EQ(q->FieldByName("Matriz").AsString(), QStringLiteral("Sim"));
    EXPECT_EQ(q->FieldByName("Confirmado").AsString(), QStringLiteral("Sim"));
    // The id column is hidden from the user but stays in the query, where Resultado reads it.
    EXPECT_FALSE(q->FieldByName("Conexao_Id").Visible());
    EXPECT_FALSE(q->FieldByName("Horario_HoraSaida").Visible());

    struct Caso {
        const char* linha;
        const char* horario;
        const char* saida;
        QString ids;
    };
    const Caso casos[] = {
        {"300", "", "", Ids({b})},        {"00100", "08:00", "", Ids({a, c})}, {"", "", "09:00", Ids({c})},
        {"", "08:00", "08:00", Ids({a})}, {"999", "", "", QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linha);
        // All three fields are written in each pass, so an empty string clears what the case
        // before left there.
        dlg->edtLinha_Codigo->setText(QString::fromLatin1(caso.linha));
        dlg->edtHorario_HoraSaida->setText(QString::fromLatin1(caso.horario));
        dlg->edtViagem_HoraSaida->setText(QString::fromLatin1(caso.saida));
        dlg->btnLocalizarClick();
        EXPECT_EQ(Resultado(*dlg), caso.ids);
    }
    EXPECT_EQ(dlg->edtLinha_Descricao->Text(), QString());
    EXPECT_FALSE(dlg->pagMestre->enabledButtons().contains(K::Finish));
    dlg->edtLinha_Codigo->setText(QStringLiteral("300"));
    // Leaving the field is simulated by Validate, which pads 300 to 00300 and brings the
    // description.
    dlg->edtLinha_Codigo->Validate();
    EXPECT_EQ(dlg->edtLinha_Codigo->Text(), QStringLiteral("00300"));
    EXPECT_EQ(dlg->edtLinha_Descricao->Text(), QStringLiteral("DESTINO x GARAGEM"));
}

TEST_F(LocalizarConexaoDlg, EscolhaECadastroPeloF5)
{
    // F5 reaches the registry only while it is in the program and its menu item is a right.
    whenModal([this](QWidget* w) {
        auto* dlg = qobject_cast<TFLocalizarConexaoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->edtViagem_DataInicial->setText(QStringLiteral("01/03/2030"));
        dlg->edtViagem_DataFinal->setText(QStringLiteral("31/03/2030"));
        dlg->btnLocalizar->click();
        // The rows stand as a, b, c, so one step from the first lands on b, the connection
        // expected from here on.
        dlg->qryResultado->Next();
        // This call comes before the registry is registered and the next one while its menu item
        // is disabled; neither may add a filter. The list compared after F5 therefore holds a
        // single entry.
        dlg->ExibirCadastro();
        RegistrarCadastro();
        mniCadHorarioConexao->setEnabled(false);
        dlg->ExibirCadastro();
        mniCadHorarioConexao->setEnabled(true);
        sendKey(dlg->grdResultado, Qt::Key_F5);
        EXPECT_EQ(filtros, QStringList{QStringLiteral("HorarioConexao.Id = %1").arg(b)});
        dlg->grdResultadoDblClick();
        kyforms::Processar();
    });
    THorarioConexao escolhida;
    // Filled beforehand so that the comparison below shows the old description does not survive
    // the choice.
    escolhida.Descricao = QStringLiteral("ANTES");
    ASSERT_TRUE(LocalizarConexao(escolhida));
    EXPECT_EQ(escolhida, THorarioConexao{.Id = b});
    // The second run needs a handler of its own; cancelling makes the function return false.
    whenModal([](QWidget* w) { qobject_cast<TFBaseDlg*>(w)->setModalResult(mrCancel); });
    EXPECT_FALSE(LocalizarConexao(escolhida));
}

// Without the connections planted for the search tests, the situation table holds just the rows of
// this test, which the final count of 2 depends on.
class SituacaoConexao : public ConexaoTeste {};

TEST_F(SituacaoConexao, ComESemConexao)
{
    const int h = Horario("08:00", true);
    const int conexao = Conexao({Viagem(h, "2030-03-01", "08:00")});
    // Over a connection: the situation already current is refused and the dialog stays for another.
    int vezes = 0;
    // A std::function, not a plain auto lambda, because the body calls itself for the second
    // attempt on the same open dialog.
    std::function<void(QWidget*)> responder = [&](QWidget* w) {
        auto* dlg = qobject_cast<TFHorarioConexaoSituacaoDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->HorarioConexao_Id, conexao);
        ++vezes;
        dlg->cbxSituacao->setText(vezes == 1 ? QStringLiteral("Normal") : QStringLiteral("Bloqueada"));
        dlg->edtObs->setText(QStringLiteral("OBRAS"));
        // Stands before the result is set so that it collects the refusal shown while the events
        // are processed.
        kyforms::Mensagens m;
        dlg->setModalResult(mrOk);
        kyforms::Processar();
        if (vezes == 1) {
            EXPECT_EQ(m.textos + m.erros, QStringList{QStringLiteral("Esta situação já está ativa.")});
            EXPECT_TRUE(dlg->isVisible());
            responder(w);
        }
    };
    whenModal(responder);
    THorarioConexaoSituacao r;
    ASSERT_TRUE(ExecutarHorarioConexaoSituacaoDlg(nullptr, conexao, r));
    // One refused attempt with "Normal" and one accepted with "Bloqueada".
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(r, (THorarioConexaoSituacao{QStringLiteral("Bloqueada"), QStringLiteral("OBRAS")}));
    // The history holds the row the connection began with and the new one; the refused attempt
    // left no row.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs, '/', Usuario_Id) FROM HorarioConexaoSituacao"
                                   " WHERE HorarioConexao_Id = %1 ORDER BY Id")
                        .arg(conexao)),
              QStringLiteral("Normal/Sistema/7|Bloqueada/OBRAS/7"));

    // Without one: the choice handed back, nothing written; the two fields required in order.
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFHorarioConexaoSituacaoDlg*>(w);
        kyforms::Mensagens m;
        // With both fields empty the first OK complains of the situation; once that is filled, the
        // second OK complains of the other field. The third, with both filled, closes the dialog.
        dlg->setModalResult(mrOk);
        kyforms::Processar();
        dlg->cbxSituacao->setText(QStringLiteral("Cancelada"));
        dlg->setModalResult(mrOk);
        kyforms::Processar();
        ASSERT_EQ((m.textos + m.erros).size(), 2);
        EXPECT_EQ((m.textos + m.erros).first(), QStringLiteral("O campo 'Situação' não pode ficar em branco."));
        dlg->edtObs->setText(QStringLiteral("FIM"));
        dlg->setModalResult(mrOk);
    });
    // Id 0 stands for no connection. r still holds "Bloqueada" and "OBRAS" from the first part, so
    // the match below proves it was rewritten.
    ASSERT_TRUE(ExecutarHorarioConexaoSituacaoDlg(nullptr, 0, r));
    EXPECT_EQ(r, (THorarioConexaoSituacao{QStringLiteral("Cancelada"), QStringLiteral("FIM")}));
    // Still the two rows of the first part.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioConexaoSituacao")), 2);
}

} // namespace
} // namespace horarios
