// The schedule registry's master record over the real tables: the first situation of a new
// schedule, the save checks, the multiple-fares flag, the line that cannot change under stops,
// the confirmation with its checks and question, the situations, and the delete of everything
// that hangs on a schedule in one transaction.

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyMysqlTestProxy.h"
#include "uAbridores.h"
#include "uConfSenhaDlg.h"
#include "uHorarioSituacaoDlg.h"
#include "uServicosViagem.h"

#include "horarios_apoio.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QLabel>
#include <QTimer>

namespace horarios {

// Novo types a record into the form's dataset, running the lookups and checks on its fields, where
// the inherited Horario writes the row behind the form's back.
class CadHorario : public HorarioTeste {
protected:
    // A new schedule of line 00100 at 08:00 with its required fields, not posted.
    static TKyZDataSet* Novo(TFCadHorario* form, const char* linha = "00100")
    {
        TKyZDataSet* ds = form->dsMestre;
        ds->Insert();
        // The line goes first: the vehicle type is checked against the line's prefixes, and
        // changing to a line that does not allow it would clear it.
        ds->FieldByName(QStringLiteral("Linha_Codigo")).setText(QLatin1String(linha));
        ds->FieldByName(QStringLiteral("HoraSaida")).setText(QStringLiteral("08:00"));
        ds->FieldByName(QStringLiteral("HoraSaidaRef")).setText(QStringLiteral("08:00"));
        ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("1"));
        ds->FieldByName(QStringLiteral("VizoPoltrona_Id")).setText(QStringLiteral("1"));
        ds->FieldByName(QStringLiteral("SeccRef_Codigo")).setText(QStringLiteral("0001"));
        // Still in insert state, so the caller has to Post or Cancel it before asking for another.
        return ds;
    }
};

// A new schedule gets one situation, "Normal" noted "Sistema" by the saving user, shown on the
// record; a seat map of one vehicle type keeps the multiple fares off, a mixed one keeps them.
TEST_F(CadHorario, NovoHorarioSituacaoEMultiplasTarifas)
{
    TFCadHorario* form = ExibirCadHorario();
    TKyZDataSet* ds = Novo(form);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Linha_Descricao")).AsString(), QStringLiteral("ORIGEM x DESTINO"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Linha_Tipo")).AsString(), QStringLiteral("Rodoviário"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Sentido")).AsString(), QStringLiteral("Ida"));
    // Seat map 1 has TipoVeiculoMisto 0, so Post has to turn this 1 back into 0, in the table and
    // on the record alike.
    ds->FieldByName(QStringLiteral("VendaMultiplasTarifas")).setAsInteger(1);
    ds->Post();
    const int id = ds->FieldByName(QStringLiteral("Id")).AsInteger();
    // CONCAT_WS skips nulls, so the IFNULL keeps an empty blocking type visible as '-'. The 7 is
    // the session's user and the final 1 the date comparison being true. Lista joins the rows, so
    // a second situation would lengthen the text.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('|', Situacao, IFNULL(TipoBloqueio, '-'), Obs, Usuario_Id,"
                                   " DataSituacao = CURRENT_DATE) FROM HorarioSituacao WHERE Horario_Id = :H"),
                    {{"H", id}}),
              QStringLiteral("Normal|-|Sistema|7|1"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Normal"));
    const auto multiplas = [&] {
        return Contar(QStringLiteral("SELECT VendaMultiplasTarifas FROM Horario WHERE Id = :H"), {{"H", id}});
    };
    EXPECT_EQ(multiplas(), 0);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VendaMultiplasTarifas")).AsInteger(), 0);
    EXPECT_TRUE(form->cbxVendaMultiplasTarifas->ReadOnly());

    ds->Edit();
    ds->FieldByName(QStringLiteral("VizoPoltrona_Id")).setText(QStringLiteral("2"));
    EXPECT_FALSE(form->cbxVendaMultiplasTarifas->ReadOnly());
    ds->FieldByName(QStringLiteral("VendaMultiplasTarifas")).setAsInteger(1);
    ds->Post();
    EXPECT_EQ(multiplas(), 1);
    // Still one: saving an edit adds no situation, only the insert did.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioSituacao WHERE Horario_Id = :H"), {{"H", id}}), 1);
}

// The save checks in their order, each refusing the post with its message.
TEST_F(CadHorario, ChecagensAoSalvar)
{
    // erro is a piece of the message looked for with contains, so "final" is enough to show that
    // the missing end was named.
    struct Caso {
        const char* nome;
        const char* linha;
        std::vector<std::pair<const char*, const char*>> campos;
        const char* erro; // nullptr: saved
    };
    // Each case changes only its own fields over a record that would otherwise save. The category
    // case fails because type 1 is 'CV' and the seed allows 'LT'. Stop 0003, the garage, is
    // refused as a commercial reference but accepted as an operational one: the last case starts
    // its operational stretch there and saves.
    const std::vector<Caso> casos = {
        {"negative expiry",
         "00100",
         {{"ExpirarReserva", "-0:05"}},
         "Valor inválido no campo 'Tempo mínimo para expirar reservas'"},
        {"road line without seat map",
         "00100",
         {{"VizoPoltrona_Id", ""}},
         "O campo 'Vizo de poltronas' não pode ficar em branco."},
        {"parcel line without seat map", "00200", {{"VizoPoltrona_Id", ""}}, nullptr},
        {"senior sale on a category not allowed",
         "00100",
         {{"VendaMelhorIdade", "Sim"}},
         "Operação não permitida.\rA liberação do \"Melhor idade\" não é permitida para categoria 'CV'"},
        {"garage as commercial start",
         "00100",
         {{"SeccRefInicial_Codigo", "0003"}, {"SeccRefFinal_Codigo", "0002"}},
         "Só é permitido informar seccionamento que não seja garagem."},
        {"garage as commercial end",
         "00100",
         {{"SeccRefInicial_Codigo", "0001"}, {"SeccRefFinal_Codigo", "0003"}},
         "Só é permitido informar seccionamento que não seja garagem."},
        {"commercial start alone", "00100", {{"SeccRefInicial_Codigo", "0001"}}, "final"},
        {"commercial end alone", "00100", {{"SeccRefFinal_Codigo", "0002"}}, "inicial"},
        {"operational start alone", "00100", {{"SeccKmOpInicial_Codigo", "0003"}}, "operacional final"},
        {"operational end alone", "00100", {{"SeccKmOpFinal_Codigo", "0002"}}, "operacional inicial"},
        {"both references whole",
         "00100",
         {{"SeccRefInicial_Codigo", "0001"},
          {"SeccRefFinal_Codigo", "0002"},
          {"SeccKmOpInicial_Codigo", "0003"},
          {"SeccKmOpFinal_Codigo", "0002"}},
         nullptr},
    };
    TFCadHorario* form = ExibirCadHorario();
    // One form serves all the cases, so each has to leave the record posted or cancelled for the
    // next Insert.
    for (const Caso& c : casos) {
        TKyZDataSet* ds = Novo(form, c.linha);
        for (const auto& [campo, valor] : c.campos)
            ds->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(valor));
        const auto erro = Erro([&] { ds->Post(); });
        if (!c.erro) {
            EXPECT_FALSE(erro) << c.nome << ": " << erro.value_or(QString()).toStdString();
        } else {
            // Fatal, because the next line reads the message out of the optional.
            ASSERT_TRUE(erro) << c.nome;
            EXPECT_TRUE(erro->contains(QString::fromUtf8(c.erro))) << c.nome << ": " << erro->toStdString();
            // A refused post leaves the record pending; without this the next case would start on
            // top of it.
            ds->Cancel();
        }
    }
    // Of the eleven cases, two are saved: the parcel line without seat map and the one with both
    // references whole. More would mean that a refused post had still written its row.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Horario")), 2);
}

// A vehicle type the line's prefixes do not allow is refused; a line that does not allow the
// chosen type clears it.
TEST_F(CadHorario, TipoVeiculoDaLinha)
{
    TFCadHorario* form = ExibirCadHorario();
    TKyZDataSet* ds = Novo(form);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TipoVeiculo_Descricao")).AsString(), QStringLiteral("CONVENCIONAL"));
    // Type 2 exists in TipoVeiculo but no prefix of the line leads to it. It is refused as soon as
    // it is typed, and the field keeps the 1 it had.
    EXPECT_EQ(Erro([&] { ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QStringLiteral("2")); }),
              QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 2"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger(), 1);
    Exec(QStringLiteral("DELETE FROM PrefixoLinha WHERE Linha_Id = 2"));
    ds->FieldByName(QStringLiteral("Linha_Codigo")).setText(QStringLiteral("00200"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoVeiculo_Id")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("TipoVeiculo_CodigoZVD")).IsNull());
    // A parcel line sells no tickets and has no intermediate schedules.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("VendaPassagem")).AsInteger(), 0);
    EXPECT_TRUE(form->edtVizoPoltrona_Id->ReadOnly());
    ds->Cancel();
}

// The line of a schedule with stops stays: the same code typed again changes nothing, another one
// is refused; without stops it changes.
TEST_F(CadHorario, LinhaComSeccionamentos)
{
    const int h = Horario();
    TFCadHorario* form = Abrir(h);
    TKyZDataSet* ds = form->dsMestre;
    // Written after the form opened the schedule, so the refusal below has to notice a stop that
    // was not there at opening.
    Parada(h, 1);
    ds->Edit();
    Field& linha = ds->FieldByName(QStringLiteral("Linha_Codigo"));
    for (const char* mesmo : {"00100", "100", " 00100 "})
        EXPECT_FALSE(Erro([&] { linha.setText(QLatin1String(mesmo)); })) << mesmo;
    EXPECT_EQ(Erro([&] { linha.setText(QStringLiteral("00200")); }),
              QStringLiteral("Não é permitido alterar a linha de horário que já tem seccionamentos."));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Linha_Id")).AsInteger(), kLinha);
    ds->Cancel();
    Exec(QStringLiteral("DELETE FROM HorarioItem"));
    ds->Edit();
    linha.setText(QStringLiteral("00200"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Linha_Id")).AsInteger(), kLinhaEncomenda);
    ds->Cancel();
}

// "Confirmar" wants two stop periods (cancelled ones count) before it asks; No leaves the schedule
// pending; Yes confirms it, after which its line, hour and direction are read only and it cannot
// be deleted.
TEST_F(CadHorario, Confirmar)
{
    const int h = Horario();
    const int parada = Parada(h, 1);
    // One stop with one open period: still one short of the two wanted.
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", parada, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"));
    TFCadHorario* form = Abrir(h);
    const auto confirmado = [&] {
        return Contar(QStringLiteral("SELECT Confirmado FROM Horario WHERE Id = :H"), {{"H", h}});
    };
    {
        // A new Mensagens for each block keeps its messages and answers apart. The empty list
        // shows that the check stops the operation before the question is asked.
        Mensagens m;
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }),
                  QStringLiteral("Falta informar os seccionamentos do horário e respectivas vigências."));
        EXPECT_TRUE(m.textos.isEmpty());
    }
    // On the same stop and cancelled: periods are counted, not stops, so one stop with two is
    // enough.
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", parada, QStringLiteral("'2029-01-01'"),
            QStringLiteral("'2029-12-31'"), true);
    {
        Mensagens m;
        m.respostas = {mrNo};
        EXPECT_FALSE(Erro([&] { form->mniConfirmarClick(); }));
        ASSERT_EQ(m.textos.size(), 1);
        EXPECT_TRUE(
            m.textos[0].startsWith(QStringLiteral("Esta operação confirma o horário, tornando-o disponível para\r"
                                                  "venda de passagem conforme a frequência estabelecida.\r\r")));
        EXPECT_EQ(confirmado(), 0);
        EXPECT_FALSE(form->edtLinha_Codigo->ReadOnly());
    }
    {
        Mensagens m(mrYes);
        form->mniConfirmarClick();
        EXPECT_EQ(confirmado(), 1);
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }), QStringLiteral("Este registro já foi confirmado."));
    }
    EXPECT_TRUE(form->edtLinha_Codigo->ReadOnly());
    EXPECT_TRUE(form->edtHoraSaida->ReadOnly());
    EXPECT_TRUE(form->cbxSentido->ReadOnly());
    // The reference hour is checked apart from the others, with its right taken away; the calls
    // below then run by hand the steps that work out the controls' state.
    kyforms::Direito("actPermiteAlterarHoraSaidaRef", false);
    form->dsMestre->RefreshRecord();
    form->HabilitarPaginas();
    form->dtsMestreStateChange();
    EXPECT_TRUE(form->edtHoraSaidaRef->ReadOnly());
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), QStringLiteral("Este registro já foi confirmado."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Horario WHERE Id = :H"), {{"H", h}}), 1);
}

// A confirmation the server committed is told done when the COMMIT's answer was lost (read back
// on a new connection) and when the connection went right after the commit (the fields' read runs
// on a new one): no error, the schedule confirmed once, its line read only.
TEST_F(CadHorario, ConfirmarComConexaoPerdidaNoCommit)
{
    // Stands between the connection and the server and can lose the answer to a COMMIT or the
    // connection right after one.
    KyMysqlTestProxy relay;
    SqlConnection& c = C();
    const SqlConnectionParams servidor = c.params();
    SqlConnectionParams porRelay = relay.params();
    // The one setting carried over from the real connection; the rest of the parameters come from
    // the relay.
    porRelay.characterSet = servidor.characterSet;
    c.setParams(porRelay);
    c.Reconnect();
    // Runs even when a check ends the test early. Declared after the relay, it is destroyed first,
    // so the connection is off the relay before the relay goes.
    const auto voltar = qScopeGuard([&] {
        c.setParams(servidor);
        c.Reconnect();
    });
    for (const bool depois : {false, true}) {
        SCOPED_TRACE(depois ? "depois do commit" : "resposta do commit");
        const int h = Horario(depois ? "09:00" : "08:00");
        const int parada = Parada(h, 1);
        Periodo("HorarioItemDetalhe", "HorarioItem_Id", parada, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"));
        Periodo("HorarioItemDetalhe", "HorarioItem_Id", parada, QStringLiteral("'2029-01-01'"),
                QStringLiteral("'2029-12-31'"));
        TFCadHorario* form = Abrir(h);
        Mensagens m(mrYes);
        // Armed only after the rows are written and the form is open, so that the next COMMIT is
        // the confirmation's and not the setup's.
        if (depois)
            relay.PerderConexaoDepoisDoProximoCommit();
        else
            relay.PerderRespostaDoProximoCommit();
        EXPECT_EQ(Erro([&] { form->mniConfirmarClick(); }), std::nullopt);
        // The one text is the question; a second would mean that the loss reached the user or that
        // the question was repeated.
        EXPECT_EQ(m.textos.size(), 1);
        EXPECT_TRUE(c.Connected());
        EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM Horario WHERE Id = :H"), {{"H", h}}), 1);
        // A confirmation run again after the loss could leave a second history row, which the
        // schedule's own flag, 1 either way, would not show.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'Horario'"
                                        " AND Atributo = 'Confirmado' AND Chave = :H"),
                         {{"H", h}}),
                  1);
        EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 1);
        EXPECT_TRUE(form->edtLinha_Codigo->ReadOnly());
    }
    // Both losses have to have happened, once each; with the relay idle the checks above would
    // pass without proving anything.
    EXPECT_EQ(relay.CommitsPerdidos(), 1);
    EXPECT_EQ(relay.ConexoesPerdidasDepoisDoCommit(), 1);
}

// The situation appended through the dialog: the current situation is refused, the same one with
// another blocking type is not; the blocking type only for "Bloqueado", emptied when switching away.
TEST_F(CadHorario, Situacoes)
{
    const int h = Horario();
    // Horario writes no situation, and the first case needs "Normal" to be the current one.
    Exec(QStringLiteral("INSERT INTO HorarioSituacao (Horario_Id, Situacao, Obs, DataSituacao, Usuario_Id)"
                        " VALUES (:H, 'Normal', 'Sistema', CURRENT_DATE, 7)"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    struct Caso {
        const char* situacao;
        const char* tipo;
        const char* erro;
    };
    // The order matters: each case is judged against the situation the ones before it left. After
    // Bloqueado/Internet, "BLOQUEADO" with "internet" is the same one whatever the letter case,
    // and "Bloqueado" with no type is taken as no change.
    const std::vector<Caso> casos = {
        {"normal", "", "Esta situação já está ativa."},
        {"Bloqueado", "Agência", nullptr},
        {"Bloqueado", "Internet", nullptr},
        {"BLOQUEADO", "internet", "Esta situação já está ativa."},
        {"Bloqueado", "", "Esta situação já está ativa."},
        {"Cancelado", "", nullptr},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Erro([&] {
                      form->IncluirSituacao(QString::fromUtf8(c.situacao), QString::fromUtf8(c.tipo),
                                            QStringLiteral("X"));
                  }),
                  c.erro ? std::optional<QString>(QString::fromUtf8(c.erro)) : std::nullopt)
            << c.situacao << "/" << c.tipo;
    // Four rows: the one inserted above and the three accepted cases; the refused ones left
    // nothing.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', IFNULL(TipoBloqueio, '-')) FROM HorarioSituacao"
                                   " WHERE Horario_Id = :H ORDER BY Id"),
                    {{"H", h}}),
              QStringLiteral("Normal/-|Bloqueado/Agência|Bloqueado/Internet|Cancelado/-"));

    // The dialog: the blocking type is asked only for "Bloqueado", and a switch away empties it.
    const auto dialogo = [&](const QString& situacao, int tipo, const QString& obs, const QString& trocarPara) {
        // The lambda returns the error the dialog showed, or nothing when it closed on OK. The
        // callback may hold references to these locals because the dialog opens and closes within
        // navSituacaoNovaClick below, before they go.
        Mensagens m;
        std::optional<QString> erro;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<TFHorarioSituacaoDlg*>(w);
            ASSERT_NE(d, nullptr);
            d->cbxSituacao->setText(situacao);
            EXPECT_EQ(d->cbxTipo->isEnabled(), situacao == QStringLiteral("Bloqueado"));
            d->cbxTipo->setItemIndex(tipo);
            if (!trocarPara.isEmpty()) {
                d->cbxSituacao->setText(trocarPara);
                // The index falls back to -1, so a type chosen for a block is not saved with
                // another situation.
                EXPECT_EQ(d->cbxTipo->ItemIndex(), -1);
                EXPECT_FALSE(d->cbxTipo->isEnabled());
            }
            d->edtObs->setText(obs);
            d->setModalResult(mrOk);
            Processar();
            // Still visible after mrOk means the save was refused: the last error is taken, "?"
            // marking a refusal without one, and the dialog is cancelled so that the modal call
            // can return.
            if (d->isVisible()) {
                erro = m.erros.isEmpty() ? std::optional<QString>(QStringLiteral("?")) : m.erros.last();
                d->setModalResult(mrCancel);
                Processar();
            }
            closeIfOpen(*d);
        });
        form->navSituacaoNovaClick();
        return erro;
    };
    EXPECT_EQ(dialogo(QStringLiteral("Bloqueado"), -1, QStringLiteral("X"), QString()),
              QStringLiteral("O campo 'Tipo de bloqueio' não pode ficar em branco."));
    // Type index 2 is picked and then the situation changed to Normal, so the saved row has to
    // read Normal/-/MOTIVO. Normal is accepted again because the current situation is Cancelado.
    EXPECT_FALSE(dialogo(QStringLiteral("Bloqueado"), 2, QStringLiteral("MOTIVO"), QStringLiteral("Normal")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Situacao, '/', IFNULL(TipoBloqueio, '-'), '/', Obs) FROM"
                                   " HorarioSituacao WHERE Horario_Id = :H ORDER BY Id DESC LIMIT 1"),
                    {{"H", h}}),
              QStringLiteral("Normal/-/MOTIVO"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Normal"));
}

// Deleting a pending schedule takes every row that hangs on it, the shared periods and frequency
// rows of its links included, in one transaction: a failure half-way leaves every row in place.
TEST_F(CadHorario, ExcluirTudoOuNada)
{
    const int h = Horario();
    // A twin with the same rows, which has to come through the delete untouched.
    const int outro = Horario("09:00");
    for (int horario : {h, outro}) {
        const int parada = Parada(horario, 1);
        Periodo("HorarioItemDetalhe", "HorarioItem_Id", parada, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"),
                true);
        Exec(QStringLiteral("INSERT INTO HorarioItemEmbarqueAlternativo (HorarioItem_Id, Seccionamento_Id)"
                            " VALUES (:P, 2)"),
             {{"P", parada}});
        // The frequency's period hangs on the Frequencia row, so that row's id, not the
        // schedule's, is the owner.
        Periodo("FrequenciaVigencia", "Frequencia_Id", Frequencia(horario, "0111110"), QStringLiteral("CURRENT_DATE"),
                QStringLiteral("NULL"));
        Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'PADRAO')"),
             {{"H", horario}});
        const int km = UltimoId();
        Periodo("HorarioKmTempoVigencia", "HorarioKmTempo_Id", km, QStringLiteral("CURRENT_DATE"),
                QStringLiteral("NULL"));
        Exec(QStringLiteral("INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id) VALUES (:K, :P)"),
             {{"K", km}, {"P", parada}});
        Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial) VALUES (:H, 1)"),
             {{"H", horario}});
        // UltimoId is evaluated before Periodo starts its own inserts, so it is still the
        // restriction's id.
        Periodo("HorarioRestricaoVigencia", "HorarioRestricao_Id", UltimoId(), QStringLiteral("CURRENT_DATE"),
                QStringLiteral("NULL"));
        Exec(QStringLiteral("INSERT INTO HorarioCota (Horario_Id, Seccionamento_Id_Agencia) VALUES (:H, 1)"),
             {{"H", horario}});
        // Kept in a variable because Periodo's inserts come between its two uses.
        const int cota = UltimoId();
        Periodo("HorarioCotaVigencia", "HorarioCota_Id", cota, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
        Exec(QStringLiteral("INSERT INTO HorarioCotaItem (HorarioCota_Id, Poltrona) VALUES (:C, 1)"), {{"C", cota}});
        Exec(QStringLiteral("INSERT INTO HorarioCamaMotorista (Horario_Id, Poltrona) VALUES (:H, 2)"),
             {{"H", horario}});
        // LAST_INSERT_ID() is the HorarioCamaMotorista row just written; another insert put in
        // between would make it point elsewhere.
        Exec(QStringLiteral("INSERT INTO HorarioCamaMotoristaTrecho (HorarioCamaMotorista_Id, Embarque_Id,"
                            " Desembarque_Id) VALUES (LAST_INSERT_ID(), 1, 2)"));
        Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecial (Horario_Id) VALUES (:H)"), {{"H", horario}});
        Exec(QStringLiteral("INSERT INTO HorarioPoltronaEspecialNumero (HorarioPoltronaEspecial_Id, Poltrona)"
                            " VALUES (LAST_INSERT_ID(), 1)"));
        for (const char* sql :
             {"INSERT INTO HorarioData (Horario_Id, DataSaida, Obs) VALUES (:H, CURRENT_DATE, 'X')",
              "INSERT INTO HorarioParalisacao (Horario_Id, DataInicial, DataFinal, Obs) VALUES (:H, CURRENT_DATE,"
              " CURRENT_DATE, 'X')",
              "INSERT INTO HorarioVia (Horario_Id, Seccionamento_Id) VALUES (:H, 2)",
              "INSERT INTO HorarioReaproveitamento (Horario_Id, TempoMaximo) VALUES (:H, '00:30')",
              "INSERT INTO HorarioSituacao (Horario_Id, Situacao, DataSituacao) VALUES (:H, 'Normal', CURRENT_DATE)"})
            Exec(QString::fromLatin1(sql), {{"H", horario}});
    }
    // All 26 counts in one text, so a single comparison shows whether any table gained or lost
    // rows.
    const QString contagem = QStringLiteral(
        "SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM Horario), (SELECT COUNT(*) FROM HorarioItem),"
        " (SELECT COUNT(*) FROM HorarioItemDetalhe), (SELECT COUNT(*) FROM HorarioItemEmbarqueAlternativo),"
        " (SELECT COUNT(*) FROM HorarioFrequencia), (SELECT COUNT(*) FROM Frequencia),"
        " (SELECT COUNT(*) FROM FrequenciaVigencia), (SELECT COUNT(*) FROM HorarioKmTempo),"
        " (SELECT COUNT(*) FROM HorarioKmTempoVigencia), (SELECT COUNT(*) FROM HorarioKmTempoItem),"
        " (SELECT COUNT(*) FROM HorarioRestricao), (SELECT COUNT(*) FROM HorarioRestricaoVigencia),"
        " (SELECT COUNT(*) FROM HorarioCota), (SELECT COUNT(*) FROM HorarioCotaVigencia),"
        " (SELECT COUNT(*) FROM HorarioCotaItem), (SELECT COUNT(*) FROM HorarioCamaMotorista),"
        " (SELECT COUNT(*) FROM HorarioCamaMotoristaTrecho), (SELECT COUNT(*) FROM HorarioPoltronaEspecial),"
        " (SELECT COUNT(*) FROM HorarioPoltronaEspecialNumero), (SELECT COUNT(*) FROM HorarioData),"
        " (SELECT COUNT(*) FROM HorarioParalisacao), (SELECT COUNT(*) FROM HorarioVia),"
        " (SELECT COUNT(*) FROM HorarioReaproveitamento), (SELECT COUNT(*) FROM HorarioSituacao),"
        " (SELECT COUNT(*) FROM Vigencia), (SELECT COUNT(*) FROM VigenciaCancel))");
    const QString antes = Texto(contagem);
    // Two rows in each table, one for each schedule, but ten periods, since each schedule has
    // five: stop, frequency, km and time, restriction and quota. Only the stop's period is
    // cancelled, hence two cancellations.
    EXPECT_EQ(antes, QStringLiteral("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,10,2"));
    // The schema backs it: neither a schedule nor a stop goes alone, leaving its rows behind.
    for (const char* sql : {"DELETE FROM Horario WHERE Id = :H", "DELETE FROM HorarioItem WHERE Horario_Id = :H"})
        EXPECT_ANY_THROW(Exec(QString::fromLatin1(sql), {{"H", h}})) << sql;

    TFCadHorario* form = Abrir(h);
    // A failure half-way: the last child's delete is refused by the database.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE DELETE ON HorarioSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    // The counts have to be the same as before, so whatever was deleted ahead of the trigger must
    // be undone.
    EXPECT_TRUE(Erro([&] { form->dsMestre->Delete(); }));
    EXPECT_EQ(Texto(contagem), antes);
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));

    // The same record is deleted again without reopening the form, so the failed try must have
    // left it in place there too.
    form->dsMestre->Delete();
    // Half of everything is left: one row in each table, five periods and one cancellation, as the
    // other schedule had.
    EXPECT_EQ(Texto(contagem), QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5,1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Horario WHERE Id = :H"), {{"H", outro}}), 1);
}

// "Localizar" is offered while the trips subsystem's find-schedule service is registered, and
// filters the registry to the schedule chosen there.
class LocalizarEscolhido : public TServicosViagem {
public:
    explicit LocalizarEscolhido(int id) : m_id(id) {}
    // Plays a user who picked a schedule: only Id is filled in, and true tells that a choice was
    // made.
    bool LocalizarHorario(THorario& Dados, const QString& Filtro) override
    {
        EXPECT_TRUE(Filtro.isEmpty());
        Dados.Id = m_id;
        return true;
    }
    std::vector<TKmTempoParada> KmTempoHorario(SqlConnection&, int) override { return {}; }
    std::vector<TKmTempoParada> KmTempoHorarioData(SqlConnection&, int, const TDateTime&) override { return {}; }

private:
    int m_id;
};

TEST_F(CadHorario, LocalizarPelosServicosDeViagem)
{
    // A second schedule, so that the single record found later proves that the filter was applied.
    Horario("07:00");
    const int h = Horario("09:00");
    // Drops a service an earlier test may have left; the button has to start disabled.
    TServico<TServicosViagem>::Remover();
    TFCadHorario* form = ExibirCadHorario();
    EXPECT_FALSE(form->navMestreLocalizar->isEnabled());
    // Registered with the form already open, so the button has to follow the registration live.
    TServico<TServicosViagem>::Registrar(std::make_unique<LocalizarEscolhido>(h));
    EXPECT_TRUE(form->navMestreLocalizar->isEnabled());
    form->navMestreLocalizar->click();
    Processar();
    EXPECT_EQ(form->dsMestre->RecordCount(), 1);
    EXPECT_EQ(form->HorarioAtual(), h);
    // Checks the way back to disabled and keeps this service from reaching other tests.
    TServico<TServicosViagem>::Remover();
    EXPECT_FALSE(form->navMestreLocalizar->isEnabled());
}

// "Viagens programadas" lists the schedule's trips of the period chosen, in date order, with the
// screen's own title and subtitle; none in the period is said so.
TEST_F(CadHorario, ViagensProgramadas)
{
    const int h = Horario();
    // Two trips fall in May, out of date order, one in July and none in June, the month used for
    // the empty answer.
    Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, VizoViagem, Confirmado) VALUES"
                        " (:H, '2030-05-03', '08:00', 77, 1), (:H, '2030-05-01', '08:00', NULL, 0),"
                        " (:H, '2030-07-01', '08:00', NULL, 0)"),
         {{"H", h}});
    TFCadHorario* form = Abrir(h);
    QString titulo;
    QStringList linhas;
    ResponderPeriodo(QStringLiteral("01/05/2030"), QStringLiteral("31/05/2030"));
    // The list opens only after the period dialog has closed, so its answer is set up from a timer
    // that fires once an event loop runs, which happens inside the click below.
    QTimer::singleShot(0, [&] {
        whenModal([&](QWidget* w) {
            titulo = w->windowTitle();
            auto* d = qobject_cast<TFBase*>(w);
            ASSERT_NE(d, nullptr);
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text().startsWith(QStringLiteral("Viagens do horário")))
                    linhas << l->text();
            d->setModalResult(mrOk);
            Processar();
        });
    });
    form->mniViagensProgramadasClick();
    EXPECT_EQ(titulo, QStringLiteral("Viagens"));
    EXPECT_EQ(
        linhas.join(QLatin1Char('|')),
        QStringLiteral("Viagens do horário selecionado programadas para o período de 01/05/2030 até 31/05/2030."));
    ResponderPeriodo(QStringLiteral("01/06/2030"), QStringLiteral("30/06/2030"));
    EXPECT_EQ(Erro([&] { form->mniViagensProgramadasClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

// On a confirmed schedule the vehicle type asks for the password first, with its own subtitle; a
// refusal abandons the change silently.
TEST_F(CadHorario, TipoVeiculoDeHorarioConfirmadoPedeSenha)
{
    const int h = Horario("08:00", true);
    TFCadHorario* form = Abrir(h);
    form->dsMestre->Edit();
    QString subtitulo;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConfSenhaDlg*>(w);
        ASSERT_NE(d, nullptr);
        subtitulo = d->pagMestre->subtitle();
        d->setModalResult(mrCancel);
        Processar();
        closeIfOpen(*d);
    });
    // The dialog opens inside this setText. Erro gives "(abort)" for a change dropped without a
    // message, which is what tells a silent refusal from an error.
    EXPECT_EQ(Erro([&] { form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).setText(QString()); }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(subtitulo, QStringLiteral("Senha requerida para alterar o tipo de veículo."));
    // The password comes before the change, so the old type is still there.
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("TipoVeiculo_Id")).AsInteger(), 1);
    form->dsMestre->Cancel();
}

// The menu's commands that open other subsystems' screens are offered while those are
// registered: the road lookup by its opener, the tickets of the schedule by its pre-filled opener
// and the main menu's "Passagens do horário" (missing here, so the item stays hidden).
TEST_F(CadHorario, ConsultasDeOutrosSubsistemas)
{
    TFCadHorario* form = ExibirCadHorario();
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), {});
    EXPECT_FALSE(form->mniConsHorarios->isVisible());
    int aberturas = 0;
    // Registered while the form is open: the item has to appear without reopening it.
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), [&] { ++aberturas; });
    EXPECT_TRUE(form->mniConsHorarios->isVisible() && form->mniConsHorarios->isEnabled());
    form->mniConsHorarios->trigger();
    EXPECT_EQ(aberturas, 1);
    // The opener holds a reference to aberturas, a local of this test, so it must not stay
    // registered after it.
    RegistrarAbridor(QStringLiteral("AbrirConsHorarioRodoviario"), {});

    // Opening the tickets must not happen in this test, so a call here fails it.
    class Passagens : public TAbrirPassagensHorario {
    public:
        void Abrir(const QString&, const QString&, const QString&, const QString&) override { ADD_FAILURE(); }
    };
    TServico<TAbrirPassagensHorario>::Registrar(std::make_unique<Passagens>());
    // Emitted by hand to have the menu work out its items without being shown.
    emit form->popMestre->aboutToShow();
    EXPECT_FALSE(form->mniPassagens->isVisible());
    // Called directly past the hidden item: even then the service must not be reached, since the
    // main menu lacks its entry.
    form->mniPassagensClick();
    TServico<TAbrirPassagensHorario>::Remover();
}

} // namespace horarios
