// The voucher-emission configurations: the situation dialog's three situations and its refusals,
// none after "Cancelado" until a reopening; the agencies by state and the stretches open on a
// confirmed configuration while its schedules are frozen; the confirmation's check, writing no
// situation; a negative lead time refused.

#include "Configuracoes.h"
#include "KyStdCtrls.h"
#include "ListasRegra.h"
#include "uCicloRegra.h"
#include "uConfigEmitirVoucher.h"

#include "escopos_apoio.h"

namespace {

using namespace escoposApoio;

// Inserts through SQL and not through the form, so a test starts from one known history row,
// "Normal/Sistema", which the later comparisons and row counts include.
int ConfiguracaoVoucher(int Confirmado = 0)
{
    Exec(QStringLiteral("INSERT INTO ConfigEmitirVoucher (Descricao, HoraInicial, HoraFinal, Confirmado)"
                        " VALUES ('ZZ VOUCHER', '06:00', '22:00', :C)"),
         {{"C", Confirmado}});
    // Read before the next insert, which puts another row on the same connection and would replace
    // the last id.
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO ConfigEmitirVoucherSituacao (ConfigEmitirVoucher_Id, Situacao, Obs, DataSituacao,"
                        " HoraSituacao, Usuario_Id) VALUES (:Id, 'Normal', 'Sistema', CURRENT_DATE, CURRENT_TIME, :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

TFConfigEmitirVoucher* AbrirVoucher(int Id)
{
    return TFBaseAssDB::ClassExibir<TFConfigEmitirVoucher>(QStringLiteral("ConfigEmitirVoucher.Id = ")
                                                           + QString::number(Id));
}

// The next situation dialog answered with the situation and reason, closed when it stays open.
void ResponderSituacao(const QString& Situacao, const QString& Motivo)
{
    // Call this before the click that opens the dialog: the click blocks while the dialog is
    // modal. The texts are captured by copy because this function has returned by the time the
    // handler runs.
    whenModal([=](QWidget* w) {
        auto* d = qobject_cast<TFConfigEmitirVoucherSituacaoDlg*>(w);
        if (!d) {
            ADD_FAILURE() << "no situation dialog";
            return;
        }
        d->cbxSituacao->setText(Situacao);
        d->edtObs->setText(Motivo);
        d->setModalResult(mrOk);
        Processar();
        // Without this a dialog that refuses the answer would stay modal and the click in the test
        // would not return.
        closeIfOpen(*d);
    });
}

using Voucher = RegrasTeste;

TEST_F(Voucher, Situacoes)
{
    const int v = ConfiguracaoVoucher();
    TFConfigEmitirVoucher* form = AbrirVoucher(v);
    const auto situacoes = [v] {
        return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs) FROM ConfigEmitirVoucherSituacao"
                                    " WHERE ConfigEmitirVoucher_Id = :V ORDER BY Id"),
                     {{"V", v}});
    };
    {
        // Collects the messages of this block. Errors come first in the joined list, then plain
        // texts, and comparing the whole list also shows that no further message appeared.
        Mensagens recusas;
        ResponderSituacao(QString(), QStringLiteral("X"));
        form->navConfigEmitirVoucherSituacaoNovaClick();
        ResponderSituacao(QStringLiteral("Bloqueado"), QString());
        form->navConfigEmitirVoucherSituacaoNovaClick();
        EXPECT_EQ(recusas.erros + recusas.textos,
                  (QStringList{QStringLiteral("O campo 'Situação' não pode ficar em branco."),
                               QStringLiteral("O campo 'Motivo' não pode ficar em branco")}));
    }
    // Neither refused answer left a row behind.
    EXPECT_EQ(situacoes(), QStringLiteral("Normal/Sistema"));
    // "Cancelado" has to come last, since the next click after it is refused.
    for (const char* s : {"Bloqueado", "Normal", "Cancelado"}) {
        ResponderSituacao(QLatin1String(s), QStringLiteral("MOTIVO ") + QLatin1String(s));
        form->navConfigEmitirVoucherSituacaoNovaClick();
    }
    EXPECT_EQ(situacoes(), QStringLiteral("Normal/Sistema|Bloqueado/MOTIVO Bloqueado|Normal/MOTIVO Normal|"
                                          "Cancelado/MOTIVO Cancelado"));
    EXPECT_EQ(form->edtSituacao->Text(), QStringLiteral("Cancelado"));
    EXPECT_EQ(form->edtUsuario->Text(), QStringLiteral("ZZ Regras"));
    // No answer is prepared here: the refusal must come before a dialog opens.
    EXPECT_EQ(Erro([&] { form->navConfigEmitirVoucherSituacaoNovaClick(); }),
              QStringLiteral("Este registro já foi cancelado."));

    // Confirmed without a situation of its own; back to pending writes "Normal" and opens it again.
    Periodo(FrequenciaDe("ConfigEmitirVoucherFrequencia", "ConfigEmitirVoucher_Id", v));
    ConfirmarRegra(C(), VariacaoConfigEmitirVoucher(), v, kUsuario);
    VoltarPendenteRegra(C(), VariacaoConfigEmitirVoucher(), v, kUsuario);
    // "Normal" follows "Cancelado" directly, which shows that the confirmation in between wrote no
    // row.
    EXPECT_TRUE(situacoes().endsWith(QStringLiteral("Cancelado/MOTIVO Cancelado|Normal/Voltou pendente o registro")));
    ResponderSituacao(QStringLiteral("Normal"), QStringLiteral("DE NOVO"));
    EXPECT_EQ(Erro([&] { form->navConfigEmitirVoucherSituacaoNovaClick(); }), std::nullopt);
}

TEST_F(Voucher, ListasEConfirmacao)
{
    const int v = ConfiguracaoVoucher();
    // The form is opened while the configuration is pending, and the confirmation below goes
    // through the connection, past the form. The refusal of the schedule therefore cannot rest on
    // the flag as it stood at opening.
    TFConfigEmitirVoucher* form = AbrirVoucher(v);
    EXPECT_EQ(Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoConfigEmitirVoucher(), v); }),
              QStringLiteral("Falta informar a frequência da regra e sua respectiva vigência."));
    const int f = FrequenciaDe("ConfigEmitirVoucherFrequencia", "ConfigEmitirVoucher_Id", v);
    // A frequency alone is not enough; it also needs a period, added on the next line.
    EXPECT_TRUE(Erro([&] { VerificarConfirmacaoRegra(C(), VariacaoConfigEmitirVoucher(), v); }).has_value());
    Periodo(f);
    ConfirmarRegra(C(), VariacaoConfigEmitirVoucher(), v, kUsuario);
    // The one row is the one ConfiguracaoVoucher inserted.
    EXPECT_EQ(Linhas(QStringLiteral("ConfigEmitirVoucherSituacao"), "ConfigEmitirVoucher_Id", v), 1);

    // Confirmed: agencies (by hand twice, then by state) and stretches go in, schedules do not.
    ASSERT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9731"}}), std::nullopt);
    EXPECT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9731"}}), std::nullopt);
    // Adding by state skips agencies it has already listed, while adding by hand does not: 2 rows
    // by hand, 3 by state, 0 on the repeat, 5 in all.
    EXPECT_EQ(form->ListasRegra()->AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))),
              3);
    EXPECT_EQ(form->ListasRegra()->AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))),
              0);
    EXPECT_EQ(Linhas(QStringLiteral("ConfigEmitirVoucherAgencia"), "ConfigEmitirVoucher_Id", v), 5);
    EXPECT_EQ(Nova(form->Itinerario->DS, {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}}), std::nullopt);
    // Unlike the agencies, a repeated stretch is refused.
    EXPECT_EQ(Nova(form->Itinerario->DS, {{"SeccInicial_Codigo", "9731"}, {"SeccFinal_Codigo", "9733"}}),
              QStringLiteral("Registro duplicado."));
    EXPECT_EQ(
        Nova(form->Horario->DS, {{"Linha_Codigo", "9731"}, {"Horario_HoraSaida", "08:00"}, {"Horario_Sentido", "1"}}),
        SMsgRegraConfirmada);
    // Must exist before the clearing, to answer its question with yes. The clearing also takes the
    // agencies typed by hand, hence 0 of the 5 left.
    Mensagens m(mrYes);
    form->ListasRegra()->LimparSeccionamentos(*form->Agencia);
    EXPECT_EQ(Linhas(QStringLiteral("ConfigEmitirVoucherAgencia"), "ConfigEmitirVoucher_Id", v), 0);
}

TEST_F(Voucher, TempoDeAntecipacao)
{
    TFConfigEmitirVoucher* form = AbrirVoucher(ConfiguracaoVoucher());
    TKyZDataSet* m = form->dsMestre;
    m->Edit();
    // The field takes the text and it is Post that refuses it. The hour part is 0, so the minus
    // sign must count for the minutes too.
    m->FieldByName(QStringLiteral("TempoAntecipacao")).setText(QStringLiteral("-0:30"));
    EXPECT_EQ(Erro([&] { m->Post(); }), QStringLiteral("Valor inválido no campo 'Tempo de antecipação do embarque'"));
    // No new Edit is needed, since a refused Post leaves the record in edit state. Zero itself is
    // accepted.
    m->FieldByName(QStringLiteral("TempoAntecipacao")).setText(QStringLiteral("0:00"));
    EXPECT_EQ(Erro([&] { m->Post(); }), std::nullopt);
    m->Edit();
    m->FieldByName(QStringLiteral("PercentualOcupacaoTrecho")).setText(QStringLiteral("50"));
    m->Post();
    EXPECT_EQ(m->FieldByName(QStringLiteral("PercentualOcupacaoTrecho")).DisplayText(), QStringLiteral("50,00%"));
}

} // namespace
