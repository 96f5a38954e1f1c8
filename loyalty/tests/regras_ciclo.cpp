// The loyalty rule on the rule life cycle: a new rule's defaults and its creation note, the kind's
// effects, the percentage cut and bounds, the confirmation's refusals in their order with the
// seats of a "Padrão" rule taken away, the confirmation and reopening written whole, the freeze
// after another workstation confirmed, and the delete taking every row of the rule.

#include "Vigencias.h"
#include "uCicloRegra.h"

#include "fidelidade_apoio.h"

#include <functional>

namespace {

using namespace fidelidadeApoio;

// Fixture for the tests of the rule's life cycle: Confirmar drives the confirmation through the
// form, and Linha reads back what was really stored.
class CicloFidelidade : public RegrasTeste {
protected:
    // Confirms as a user who answers Yes and types the right password; both answers must be ready
    // before the click. Gives the error's text, or nullopt when the confirmation went through. The
    // caller owns m and can look at its texts afterwards.
    static std::optional<QString> Confirmar(TFCadFidelidade* form, Mensagens& m)
    {
        m.respostas = {mrYes};
        ResponderSenha(kSenha);
        return Erro([&] { form->Ciclo()->mniConfirmarClick(); });
    }
    // The rule's row as one string, read from the table and not from the form's dataset. CONCAT_WS
    // skips nulls, so a column left null would shorten the string and fail the comparison.
    static QString Linha(int r)
    {
        return Texto(QStringLiteral("SELECT CONCAT_WS('|', Tipo, CONCAT(Valor), VendaEmAberto, VendaAntecipada,"
                                    " PlataformaTramela, PlataformaEcommerce, PlataformaOrvitaParceiros, Confirmado,"
                                    " HoraVigenciaInicial, HoraVigenciaFinal) FROM Fidelidade WHERE Id = :R"),
                     {{"R", r}});
    }
};

TEST_F(CicloFidelidade, NovaRegraETipo)
{
    Mensagens respostas;
    // The condition becomes "Fidelidade.Id = 0", so the form opens without a stored rule and the
    // Append starts a new one.
    TFCadFidelidade* form = AbrirFidelidade(0);
    TKyZDataSet* m = form->dsMestre;
    m->Append();
    EXPECT_FALSE(form->Poltrona->Pagina->isPageEnabled());
    // Only the description is typed; the other values compared after the Post are defaults: kind
    // "Padrão", percentage 0, both sale flags on, no platform, not confirmed, and both hours at
    // midnight.
    m->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("NOVA REGRA"));
    m->Post();
    const int r = m->FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(Linha(r), QStringLiteral("Padrão|0.0000|1|1|0|0|0|0|00:00:00|00:00:00"));
    EXPECT_EQ(SituacoesFidelidade(r), QStringLiteral("Sistema"));

    // "Upgrade de pontos" on a rule of 25 %: the percentage back to 0 and locked, the seats open,
    // and open sale and the two other platforms stored as 0 though they were 1.
    m->Edit();
    m->FieldByName(QStringLiteral("Valor")).setText(QStringLiteral("25"));
    for (const char* p : {"VendaEmAberto", "PlataformaTramela", "PlataformaOrvitaParceiros", "PlataformaEcommerce"})
        m->FieldByName(QLatin1String(p)).setAsInteger(1);
    m->FieldByName(QStringLiteral("Tipo")).setText(STipoUpgrade);
    // The kind was written in the dataset, so the test itself calls the two methods that carry it
    // to the pages and controls. The percentage is back to 0 here already, before the Post.
    form->HabilitarPaginas();
    form->AjustarControlesPorTipo();
    EXPECT_EQ(m->FieldByName(QStringLiteral("Valor")).AsCurrency(), Currency());
    EXPECT_TRUE(form->edtValor->ReadOnly());
    EXPECT_FALSE(form->chkPlataformaTramela->isEnabled());
    EXPECT_FALSE(form->chkPlataformaOrvitaParceiros->isEnabled());
    EXPECT_TRUE(form->chkPlataformaEcommerce->isEnabled());
    EXPECT_TRUE(form->Poltrona->Pagina->isPageEnabled());
    m->Post();
    // Advance sale keeps its default 1 and e-commerce the 1 set above; of the four flags raised,
    // the other three were stored as 0.
    EXPECT_EQ(Linha(r), QStringLiteral("Upgrade de pontos|0.0000|0|1|0|1|0|0|00:00:00|00:00:00"));
}

TEST_F(CicloFidelidade, PorcentagemEHorarios)
{
    const int r = RegraFidelidade();
    TFCadFidelidade* form = AbrirFidelidade(r);
    TKyZDataSet* m = form->dsMestre;
    const QString invalido = QStringLiteral("Valor inválido no campo '%1'");
    // An empty erro means the Post must pass; a null guardado means there is no stored percentage
    // to compare.
    struct Caso {
        const char* campo;
        const char* texto;
        QString erro;
        const char* guardado;
    };
    // Decimals beyond the third are cut, not rounded, and the cut comes before the bound: 12,3457
    // is stored as 12.3450, where rounding would give 12.3460. So 100,0009 becomes 100 and is
    // accepted, while 100,001 keeps its third decimal and is over the limit. A blank hour is
    // refused under its own caption.
    const Caso casos[] = {
        {"Valor", "12,3457", QString(), "12.3450"},
        {"Valor", "100,0009", QString(), "100.0000"},
        {"Valor", "100,001", invalido.arg(QStringLiteral("Porcentagem")), nullptr},
        {"HoraVigenciaInicial", "", invalido.arg(QStringLiteral("Hora de vigência inicial")), nullptr},
        {"HoraVigenciaFinal", "", invalido.arg(QStringLiteral("Hora de vigência final")), nullptr},
    };
    for (const Caso& c : casos) {
        const auto erro = Erro([&] {
            m->Edit();
            m->FieldByName(QLatin1String(c.campo)).setText(QString::fromUtf8(c.texto));
            m->Post();
        });
        // A refused Post leaves the dataset editing; without the Cancel, the next case would start
        // from the rejected value.
        if (m->IsEditing())
            m->Cancel();
        EXPECT_EQ(erro.value_or(QString()), c.erro) << c.campo << " " << c.texto;
        if (c.guardado) {
            EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Valor) FROM Fidelidade WHERE Id = :R"), {{"R", r}}),
                      QLatin1String(c.guardado));
        }
    }
    // A negative value cannot be typed; one that arrives is refused all the same.
    EXPECT_FALSE(FieldIsValidChar(m->FieldByName(QStringLiteral("Valor")), QLatin1Char('-')));
    m->Edit();
    // Setting the value as a currency goes round the check on typed characters, so the refusal
    // comes from the Post.
    m->FieldByName(QStringLiteral("Valor")).setAsCurrency(Currency(-1));
    EXPECT_EQ(Erro([&] { m->Post(); }), invalido.arg(QStringLiteral("Porcentagem")));
    m->Cancel();
}

TEST_F(CicloFidelidade, ChecagensDaConfirmacaoEmOrdem)
{
    const QString semVenda =
        QStringLiteral("Frequência de venda!\rFalta informar a frequência e vigência para data de venda.");
    const QString semViagem =
        QStringLiteral("Frequência de viagem!\rFalta informar a frequência e vigência para data de viagem.");
    // A rule with one sale frequency and one period, which is enough to get past the sale-date
    // check; the cases change only what they are about.
    const auto comVenda = [](const TFidelidadeTeste& t) {
        const int r = RegraFidelidade(t);
        Periodo(FrequenciaFidelidade(r));
        return r;
    };
    // regra is a function so that the rule is written only when its case runs. An empty erro means
    // the confirmation must succeed.
    struct Caso {
        const char* nome;
        std::function<int()> regra;
        QString erro;
    };
    // Several rules break more than one check, and the message tells which comes first. The one
    // without percentage also lacks platform and frequency, and the one without platform also
    // lacks a frequency. The order shown is: already confirmed, percentage, platforms, seats, sale
    // frequency, trip frequency.
    const Caso casos[] = {
        {"já confirmada", [&] { return comVenda({.Confirmado = 1}); }, SMsgRegraConfirmada},
        {"padrão sem porcentagem, antes das plataformas",
         [] { return RegraFidelidade({.Valor = QStringLiteral("0"), .Tramela = 0}); },
         QStringLiteral("Falta informar uma porcentagem para a regra do programa de fidelidade.")},
        {"sem plataforma, antes da frequência", [] { return RegraFidelidade({.Tramela = 0}); },
         QStringLiteral("Plataformas (canais de venda)!\rFalta informar uma plataforma para a regra do programa de "
                        "fidelidade.")},
        {"upgrade sem poltrona",
         [] {
             // A percentage of 0 is no obstacle for this kind, which needs a seat in its place.
             // The rule has no frequency either, so the seat check comes before the frequency
             // check.
             return RegraFidelidade({.Tipo = STipoUpgrade, .Valor = QStringLiteral("0"), .Tramela = 0, .Ecommerce = 1});
         },
         QStringLiteral("Falta informar uma poltrona e porcentagem para a regra do programa de fidelidade.")},
        {"sem frequência de venda", [] { return RegraFidelidade(); }, semVenda},
        {"frequência de venda sem vigência",
         [] {
             // The frequency alone does not count: without a period the message is the same as
             // with no frequency at all.
             const int r = RegraFidelidade();
             FrequenciaFidelidade(r);
             return r;
         },
         semVenda},
        {"vigência de venda só cancelada",
         [] {
             // The check asks for a period and does not tell a cancelled one apart, so this
             // confirmation goes through.
             const int r = RegraFidelidade();
             Periodo(FrequenciaFidelidade(r), "'2030-01-01'", "'2030-01-31'", true);
             return r;
         },
         QString()},
        {"frequência de viagem sem vigência",
         [&] {
             // Trip frequencies are optional, as the accepted cases have none, but one that exists
             // must have a period.
             const int r = comVenda({});
             FrequenciaFidelidade(r, true);
             return r;
         },
         semViagem},
        {"upgrade com poltrona",
         [&] {
             // The same kind and percentage as the refused case, now with a seat worth 50 points
             // and a sale period.
             const int r = comVenda({.Tipo = STipoUpgrade, .Valor = QStringLiteral("0"), .Tramela = 0, .Ecommerce = 1});
             Exec(QStringLiteral(
                      "INSERT INTO FidelidadePoltrona (Fidelidade_Id, Poltrona, Pontos) VALUES (:R, '3', 50)"),
                  {{"R", r}});
             return r;
         },
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int r = c.regra();
        // The case of the already confirmed rule starts at 1, so a refusal is checked as
        // "unchanged" and not as 0.
        const int antes = ConfirmadoFidelidade(r);
        TFCadFidelidade* form = AbrirFidelidade(r);
        Mensagens m;
        if (c.erro.isEmpty()) {
            EXPECT_EQ(Confirmar(form, m), std::nullopt);
            EXPECT_EQ(ConfirmadoFidelidade(r), 1);
            EXPECT_EQ(SituacoesFidelidade(r), QStringLiteral("Sistema|Confirmou o registro"));
        } else {
            // No answer or password is prepared here: a refusal must come before the question,
            // which the empty list of texts proves.
            EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), c.erro);
            EXPECT_TRUE(m.textos.isEmpty());
            EXPECT_EQ(ConfirmadoFidelidade(r), antes);
            EXPECT_EQ(SituacoesFidelidade(r), QStringLiteral("Sistema"));
        }
        // The form of this case is released before the next one opens another rule.
        kyforms::LiberarForms();
    }
}

// The seats of a "Padrão" rule go when it passes the checks, even when the question is answered
// No; a refused check takes nothing away.
TEST_F(CicloFidelidade, PoltronasDoPadraoSaemNaConfirmacao)
{
    // Refused for lack of a platform, so its seat must still be there afterwards.
    const int recusada = RegraFidelidade({.Tramela = 0});
    const int r = RegraFidelidade();
    Periodo(FrequenciaFidelidade(r));
    for (int regra : {recusada, r})
        Exec(QStringLiteral("INSERT INTO FidelidadePoltrona (Fidelidade_Id, Poltrona, Pontos) VALUES (:R, '1', 5)"),
             {{"R", regra}});
    Mensagens m;
    // One answer serves both attempts, because the refused rule never gets to the question. The
    // single text counted below is that of the second rule.
    m.respostas = {mrNo};
    EXPECT_NE(Erro([&] { AbrirFidelidade(recusada)->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(Linhas(QStringLiteral("FidelidadePoltrona"), "Fidelidade_Id", recusada), 1);
    kyforms::LiberarForms();
    // Answering No is not an error: the call ends normally, and the rule stays unconfirmed
    // although its seats are gone.
    EXPECT_EQ(Erro([&] { AbrirFidelidade(r)->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(m.textos.size(), 1);
    EXPECT_EQ(Linhas(QStringLiteral("FidelidadePoltrona"), "Fidelidade_Id", r), 0);
    EXPECT_EQ(ConfirmadoFidelidade(r), 0);
}

// The confirmation's note and flag are one write: when the flag cannot be written, no note stays.
// Reopening asks, writes the flag and its note, and a failure inside is rolled back and shown.
TEST_F(CicloFidelidade, ConfirmarEVoltarPendenteInteiros)
{
    const int r = RegraFidelidade();
    Periodo(FrequenciaFidelidade(r));
    TFCadFidelidade* form = AbrirFidelidade(r);
    Mensagens m;
    // The trigger makes any update of the rule fail while the note can still be inserted. If the
    // two were not written together, "Confirmou o registro" would be left behind.
    Exec(QStringLiteral("CREATE TRIGGER ZZ_FidelidadeFalha BEFORE UPDATE ON Fidelidade FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    EXPECT_NE(Confirmar(form, m), std::nullopt);
    EXPECT_EQ(SituacoesFidelidade(r), QStringLiteral("Sistema"));
    EXPECT_EQ(ConfirmadoFidelidade(r), 0);
    Exec(QStringLiteral("DROP TRIGGER ZZ_FidelidadeFalha"));
    // With the trigger dropped, the same form confirms: the failed attempt left nothing that
    // blocks a new one.
    EXPECT_EQ(Confirmar(form, m), std::nullopt);

    m.textos.clear();
    m.respostas = {mrYes};
    ResponderSenha(kSenha);
    // Now it is the note that fails, while the flag's own update is allowed. The flag must come
    // back to 1, so a write already made is undone as well.
    Exec(QStringLiteral("CREATE TRIGGER ZZ_SituacaoFalha BEFORE INSERT ON FidelidadeSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    EXPECT_NE(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(ConfirmadoFidelidade(r), 1);
    // The form has to agree with the table after the rollback and must not go on showing the rule
    // as pending.
    EXPECT_EQ(form->edtConfirmado->Field()->DisplayText(), QStringLiteral("SIM"));
    Exec(QStringLiteral("DROP TRIGGER ZZ_SituacaoFalha"));
    // Cleared so that the first text read below is the question of this attempt and not one from
    // the failed one.
    m.textos.clear();
    m.respostas = {mrYes};
    ResponderSenha(kSenha);
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(m.textos.value(0), SPerguntaVoltarPendente);
    EXPECT_EQ(ConfirmadoFidelidade(r), 0);
    EXPECT_EQ(SituacoesFidelidade(r), QStringLiteral("Sistema|Confirmou o registro|Voltou pendente o registro"));
    // The rule is pending again, so a second reopening is refused, and no answer has to be
    // prepared for it.
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), SMsgRegraNaoConfirmada);
}

// Confirmed at another workstation after this form read the rule: every change is refused, a
// period may still be cancelled.
TEST_F(CicloFidelidade, ConfirmadaEmOutraEstacao)
{
    const int r = RegraFidelidade();
    const int f = FrequenciaFidelidade(r);
    Periodo(f, "'2030-01-01'", "NULL");
    TFCadFidelidade* form = AbrirFidelidade(r);
    // The lines are opened while the rule is still pending, so both datasets hold what was true
    // before the other workstation's write.
    form->Linha->DS->Open();
    // Written straight to the table, without the form knowing. The refusals below can only come
    // from reading the flag again at the moment of each change.
    Exec(QStringLiteral("UPDATE Fidelidade SET Confirmado = 1 WHERE Id = :R"), {{"R", r}});
    EXPECT_EQ(Erro([&] { form->dsMestre->Edit(); }), SMsgRegraConfirmada);
    // The freeze covers the rule's child rows too, not only its own record.
    EXPECT_EQ(Nova(form->Linha->DS, {{"Linha_Codigo", "9731"}}), SMsgRegraConfirmada);
    EXPECT_EQ(Erro([&] { form->dsMestre->Delete(); }), SMsgRegraConfirmada);
    EXPECT_EQ(Linhas(QStringLiteral("Fidelidade"), "Id", r), 1);
}

TEST_F(CicloFidelidade, ExclusaoLevaTudo)
{
    // A second rule with its own frequency and period, which the delete must leave alone.
    const int outra = RegraFidelidade();
    Periodo(FrequenciaFidelidade(outra));
    const int r = RegraFidelidade();
    Periodo(FrequenciaFidelidade(r));
    // A cancelled period, so that VigenciaCancel also has a row to lose.
    Periodo(FrequenciaFidelidade(r, true), "'2030-01-01'", "NULL", true);
    // One row in each of the rule's other tables, so that none of the zero counts after the delete
    // is true from the start.
    for (const char* sql :
         {"INSERT INTO FidelidadeLinha (Fidelidade_Id, Linha_Id) VALUES (:R, 9731)",
          "INSERT INTO FidelidadeHorario (Fidelidade_Id, Horario_Id) VALUES (:R, 9731)",
          "INSERT INTO FidelidadeViagem (Fidelidade_Id, Viagem_Id) VALUES (:R, 9731)",
          "INSERT INTO FidelidadeItinerario (Fidelidade_Id, Seccionamento_Id_Inicial, Seccionamento_Id_Final)"
          " VALUES (:R, 9731, 9733)",
          "INSERT INTO FidelidadeAgencia (Fidelidade_Id, Seccionamento_Id) VALUES (:R, 9734)",
          "INSERT INTO FidelidadePoltrona (Fidelidade_Id, Poltrona, Pontos) VALUES (:R, '4', 10)"})
        Exec(QLatin1String(sql), {{"R", r}});
    // Counted with both rules in place: one frequency of the other rule and two of this one. The
    // delete must lower it by exactly 2.
    const int frequencias = Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia"));
    TFCadFidelidade* form = AbrirFidelidade(r);
    form->dsMestre->Delete();
    for (const char* t :
         {"FidelidadeLinha", "FidelidadeHorario", "FidelidadeViagem", "FidelidadeItinerario", "FidelidadeAgencia",
          "FidelidadePoltrona", "FidelidadeFrequenciaVenda", "FidelidadeFrequenciaViagem", "FidelidadeSituacao"})
        EXPECT_EQ(Linhas(QLatin1String(t), "Fidelidade_Id", r), 0) << t;
    EXPECT_EQ(Linhas(QStringLiteral("Fidelidade"), "Id", r), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia")), frequencias - 2);
    // The period left is the one of the other rule.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);
    EXPECT_EQ(Linhas(QStringLiteral("FidelidadeFrequenciaVenda"), "Fidelidade_Id", outra), 1);
}

// One stored period in January 2030 on a sale-date frequency; each case a new period of the
// rule's sale-date or trip-date frequencies and whether it overlaps.
TEST_F(CicloFidelidade, SobreposicaoDeVigencias)
{
    const int r = RegraFidelidade();
    const int fA = FrequenciaFidelidade(r);
    // The comparison made below receives the rule and the kind but no frequency and no weekdays. A
    // period therefore overlaps with those of the rule's other frequencies of that kind, whatever
    // days they run on.
    const int fB = FrequenciaFidelidade(r, false, "1000001");
    const int fViagem = FrequenciaFidelidade(r, true);
    const int guardado = Periodo(fA, "'2030-01-01'", "'2030-01-31'");
    // With no end, this one reaches any later date, which is why a sale period in June 2031
    // overlaps.
    Periodo(fB, "'2030-03-01'", "NULL");
    Periodo(fA, "'2030-02-10'", "'2030-02-20'", true);
    // The same January for trips but nothing without an end. June 2031 is therefore free for a
    // trip period, which shows that the two kinds are not compared with each other.
    Periodo(fViagem, "'2030-01-01'", "'2030-01-31'");
    TFCadFidelidade* form = AbrirFidelidade(r);
    const TMembroVigencia& venda = form->Ciclo()->FrequenciasVenda()->Periodos->Membro();
    const TMembroVigencia& viagem = form->Ciclo()->FrequenciasViagem()->Periodos->Membro();
    // A null text becomes a null date, which stands for a period open on that side.
    const auto d = [](const char* t) { return t ? Variant(TDateTime::parseSqlDate(t).value()) : Variant::null(); };
    struct Caso {
        const char* nome;
        const TMembroVigencia& tipo;
        // The stored period being changed, which is left out of the comparison; empty for a new
        // one. Without it, a period saved unchanged would overlap with itself.
        Variant ligacao;
        const char* inicio;
        const char* fim;
        bool sobrepoe;
    };
    // Both ends are part of a period: against 1 to 31 January, one starting on the 31st overlaps
    // and one starting on 1 February does not. With no start, a period ending on 1 January already
    // touches the first day. The one inside the cancelled 10 to 20 February is free.
    const Caso casos[] = {
        {"outra frequência de venda, tocando no último dia", venda, {}, "2030-01-31", "2030-02-05", true},
        {"no dia seguinte", venda, {}, "2030-02-01", "2030-02-05", false},
        {"sem início até janeiro", venda, {}, nullptr, "2030-01-01", true},
        {"depois de um sem fim", venda, {}, "2031-06-01", "2031-06-02", true},
        {"sobre um cancelado", venda, {}, "2030-02-12", "2030-02-15", false},
        {"o próprio sem mudar", venda, Variant(guardado), "2030-01-01", "2030-01-31", false},
        {"de viagem sobre o de viagem", viagem, {}, "2030-01-31", "2030-02-01", true},
        {"de viagem sobre o sem fim de venda", viagem, {}, "2031-06-01", "2031-06-02", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VigenciaSobreposta(C(), c.tipo, r, c.ligacao, d(c.inicio), d(c.fim)), c.sobrepoe) << c.nome;
}

// A frequency needs a weekday unless holidays are included, on either kind; deleting one takes its
// periods and its Frequencia row.
TEST_F(CicloFidelidade, FrequenciaPorDiaOuFeriado)
{
    const int r = RegraFidelidade();
    TFCadFidelidade* form = AbrirFidelidade(r);
    // The order follows the positions in the marks given to nova: "0100000" is Monday alone.
    static const char* const dias[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
    // Adds a frequency through the dataset as the screen would, and gives the refusal's text, or
    // an empty string when it was stored.
    const auto nova = [](TKyZDataSet* ds, const char* marcados, const char* feriado) {
        if (!ds->Active())
            ds->Open();
        const auto erro = Erro([&] {
            ds->Append();
            for (int i = 0; i < 7; ++i)
                ds->FieldByName(QLatin1String(dias[i]))
                    .setText(marcados[i] == '1' ? QStringLiteral("Sim") : QStringLiteral("Não"));
            ds->FieldByName(QStringLiteral("Feriado")).setText(QLatin1String(feriado));
            ds->Post();
        });
        // A refused row is still being inserted; it is cancelled so the next Append starts clean.
        if (erro && ds->IsEditing())
            ds->Cancel();
        return erro.value_or(QString());
    };
    const QString invalida = QStringLiteral("Frequência inválida.");
    // For each kind the first two attempts are refused and the last two stored, so each ends with
    // two frequencies. Of the holiday choices tried without a weekday, only "Incluir" is accepted.
    for (TCicloRegra::TFrequencias* f : {form->Ciclo()->FrequenciasVenda(), form->Ciclo()->FrequenciasViagem()}) {
        form->Assistente->setActivePage(f->Pagina);
        EXPECT_EQ(nova(f->DS, "0000000", "Ignorar"), invalida) << f->Tabela;
        EXPECT_EQ(nova(f->DS, "0000000", "Excluir"), invalida) << f->Tabela;
        EXPECT_EQ(nova(f->DS, "0000000", "Incluir"), QString()) << f->Tabela;
        EXPECT_EQ(nova(f->DS, "0100000", "Ignorar"), QString()) << f->Tabela;
    }
    const int frequencias = Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia"));
    TCicloRegra::TFrequencias& venda = *form->Ciclo()->FrequenciasVenda();
    form->Assistente->setActivePage(venda.Pagina);
    venda.DS->First();
    // A cancelled period, so the delete has rows to take from both Vigencia and VigenciaCancel;
    // the sum below must then be 0.
    Periodo(venda.DS->FieldByName(QStringLiteral("Frequencia_Id")).AsInteger(), "'2030-01-01'", "NULL", true);
    // The Yes must be ready before the Delete, which asks for it.
    Mensagens m(mrYes);
    venda.DS->Delete();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia")), frequencias - 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Vigencia) + (SELECT COUNT(*) FROM VigenciaCancel)")),
              0);
    // Of the two sale frequencies stored in the loop, the other one stays.
    EXPECT_EQ(Linhas(QStringLiteral("FidelidadeFrequenciaVenda"), "Fidelidade_Id", r), 1);
}

} // namespace
