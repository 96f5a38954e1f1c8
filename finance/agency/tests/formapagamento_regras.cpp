// The sale payment-method rules on the rule life cycle: saving by the payment form, the
// confirmation's six refusals in their order, the instalments a rule not for credit card loses
// only once the confirmation is answered and the password typed, the periods' overlap across the
// rule's frequencies, the agencies by state and twice, and the delete taking every row of the rule.

#include "ListasRegra.h"
#include "RegrasFormaPagamento.h"
#include "Vigencias.h"
#include "uCadRegraFormaPagamentoVenda.h"
#include "uCicloRegra.h"

#include "agencia_regras_apoio.h"

#include <functional>

namespace {

using namespace agenciaRegras;

// Tests the payment-method rule both through its form and through the tables behind it. Regra
// writes a rule straight into the database from a TFormaTeste, whose defaults describe a cash
// discount that lacks only a frequency with a period to be confirmable. Abrir then shows that rule
// in the form, and Ciclo() runs the confirmation or the return to pending. The answer to the
// question and the password are set before the click, since both are asked for during it. Results
// are read back by SQL, so they show what was stored and not what the form holds.
struct TFormaTeste {
    // The tests name only the fields they change, as in {.Tramela = 0}. Such initialisers must
    // follow the declaration order, so moving a field here breaks the cases that set several.
    QString Forma = QStringLiteral("Dinheiro");
    QString Minimo = QStringLiteral("0");
    QString Valor = QStringLiteral("5");
    // The only sales platform that Regra fills in; 0 leaves the rule without one.
    int Tramela = 1;
    int Confirmado = 0;
};

// The helpers are static so that the capture-free lambdas in the case tables can call them.
class FormaPagamento : public RegrasTeste {
protected:
    // Skips the form and its checks, which is how the tests get states that saving might refuse or
    // correct. Tipo is written as 'Desconto' even for a credit card.
    static int Regra(const TFormaTeste& r = {})
    {
        Exec(QStringLiteral("INSERT INTO FormaPagamento (Descricao, Forma, Tipo, ValorMinimoParcela, Valor,"
                            " PlataformaTramela, Confirmado) VALUES ('ZZ FORMA', :F, 'Desconto', :M, :V, :P, :C)"),
             {{"F", r.Forma}, {"M", r.Minimo}, {"V", r.Valor}, {"P", r.Tramela}, {"C", r.Confirmado}});
        // Read before the next INSERT, which would replace the last id.
        const int id = int(C().LastInsertId());
        // The same first note that saving by the form leaves, so the expected histories start with
        // "Sistema" either way.
        Exec(QStringLiteral("INSERT INTO FormaPagamentoSituacao (FormaPagamento_Id, Obs, Usuario_Id)"
                            " VALUES (:R, 'Sistema', :U)"),
             {{"R", id}, {"U", kUsuario}});
        return id;
    }
    // Each call links one more frequency to the rule; calling it twice gives two, each with its
    // own periods.
    static int FrequenciaForma(int Regra_Id)
    {
        return FrequenciaDe("FormaPagamentoFrequencia", "FormaPagamento_Id", Regra_Id);
    }
    // Does not look at the rule's payment form, so a cash rule can be given an instalment too.
    static void Parcela(int Regra_Id)
    {
        Exec(QStringLiteral("INSERT INTO FormaPagamentoCartaoCredito (FormaPagamento_Id, QtdParcela,"
                            " AcrescimoPorcentagem) VALUES (:R, 3, 5)"),
             {{"R", Regra_Id}});
    }
    // The form is filtered to this one rule. Abrir(0) is for starting without a rule and appending
    // one.
    static TFCadRegraFormaPagamentoVenda* Abrir(int Regra_Id)
    {
        return TFBaseAssDB::ClassExibir<TFCadRegraFormaPagamentoVenda>(QStringLiteral("FormaPagamento.Id = ")
                                                                       + QString::number(Regra_Id));
    }
    // Ordered by Id, so the notes come in the order they were written.
    static QString Situacoes(int Regra_Id)
    {
        return Lista(QStringLiteral("SELECT Obs FROM FormaPagamentoSituacao WHERE FormaPagamento_Id = :R ORDER BY Id"),
                     {{"R", Regra_Id}});
    }
    // Contar returns the value of the first column, so this is the flag itself, 0 or 1.
    static int Confirmado(int Regra_Id)
    {
        return Contar(QStringLiteral("SELECT Confirmado FROM FormaPagamento WHERE Id = :R"), {{"R", Regra_Id}});
    }
};

TEST_F(FormaPagamento, GravacaoPelaForma)
{
    Mensagens respostas;
    TFCadRegraFormaPagamentoVenda* form = Abrir(0);
    TKyZDataSet* m = form->dsMestre;
    m->Append();
    m->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("CARTÃO EM 3X"));
    m->FieldByName(QStringLiteral("Forma")).setText(SFormaCartaoCredito);
    // Brings the edits in line with the payment form just set: a card takes a minimum instalment
    // and no discount value.
    form->AtualizarCamposForma();
    EXPECT_TRUE(form->edtValorMinimoParcela->isEnabled());
    EXPECT_FALSE(form->edtValorDesconto->isEnabled());
    m->Post();
    const int r = m->FieldByName(QStringLiteral("Id")).AsInteger();
    // Only the description and the payment form were typed; the other values come from saving.
    // CONCAT_WS leaves out nulls, so a column left null would shorten the text and fail the
    // comparison.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Forma, Tipo, TipoJuros, CONCAT(Valor), Confirmado,"
                                   " HoraVigenciaInicial) FROM FormaPagamento WHERE Id = :R"),
                    {{"R", r}}),
              QStringLiteral("Cartão de crédito|Acréscimo|Simples|0.0000|0|00:00:00"));
    EXPECT_EQ(Situacoes(r), QStringLiteral("Sistema"));
    EXPECT_TRUE(form->pagCartaoCredito->isPageEnabled());

    // Back to cash: the type follows on save, the instalment page closes; a negative value and a
    // cleared hour are refused by their labels.
    m->Edit();
    m->FieldByName(QStringLiteral("Forma")).setText(QStringLiteral("Dinheiro"));
    m->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Tipo FROM FormaPagamento WHERE Id = :R"), {{"R", r}}),
              QStringLiteral("Desconto"));
    // The pages are worked out again from the saved payment form.
    form->HabilitarPaginas();
    EXPECT_FALSE(form->pagCartaoCredito->isPageEnabled());
    const QString invalido = QStringLiteral("Valor inválido no campo '%1'");
    struct Caso {
        const char* campo;
        const char* texto;
        const char* rotulo;
    };
    // Each case spoils one field of the saved rule and expects the message to carry that field's
    // label.
    for (const Caso& c : {Caso{"ValorMinimoParcela", "-1", "Valor mínimo da parcela"},
                          Caso{"ValorDesconto", "-0,01", "Valor do desconto"},
                          Caso{"HoraVigenciaFinal", "", "Hora de vigência final"}}) {
        m->Edit();
        // setText takes the value as typed, hence the decimal comma in "-0,01".
        m->FieldByName(QLatin1String(c.campo)).setText(QLatin1String(c.texto));
        EXPECT_EQ(Erro([&] { m->Post(); }), invalido.arg(QString::fromUtf8(c.rotulo))) << c.campo;
        // Drops the refused value; otherwise the next case would still carry it and could fail on
        // the wrong label.
        m->Cancel();
    }
}

TEST_F(FormaPagamento, ChecagensDaConfirmacaoEmOrdem)
{
    // Gives the rule a frequency with a period, so that a case is refused only for the reason it
    // names.
    const auto comFrequencia = [](const TFormaTeste& t) {
        const int r = Regra(t);
        Periodo(FrequenciaForma(r));
        return r;
    };
    const QString cartao = SFormaCartaoCredito;
    struct Caso {
        const char* nome;
        // A function and not an id, so each rule is created only when its turn comes.
        std::function<int()> regra;
        // Empty when the confirmation is expected to go through.
        QString erro;
    };
    // The order shows where a rule breaks more than one check. The card without a minimum has no
    // instalment either, yet the minimum is reported; the rule without a platform has no frequency
    // either, yet the platform is reported. The upper-case card name shows that the payment form
    // is compared without regard to case.
    const Caso casos[] = {
        {"já confirmada", [&] { return comFrequencia({.Confirmado = 1}); }, SMsgRegraConfirmada},
        {"cartão sem mínimo", [&] { return comFrequencia({.Forma = cartao, .Valor = QStringLiteral("0")}); },
         QStringLiteral("Falta informar o valor mínimo da parcela para cartão de crédito.")},
        {"cartão sem parcela",
         [&] { return comFrequencia({.Forma = cartao.toUpper(), .Minimo = QStringLiteral("10")}); },
         QStringLiteral("Falta informar uma parcela para a regra de cartão de crédito.")},
        {"sem desconto", [&] { return comFrequencia({.Valor = QStringLiteral("0")}); },
         QStringLiteral("Falta informar o valor do desconto para a forma de pagamento.")},
        {"sem plataforma, antes da frequência", [] { return Regra({.Tramela = 0}); },
         QStringLiteral("Plataformas (canais de venda)!\rFalta informar uma plataforma para a regra da forma de "
                        "pagamento de vendas.")},
        {"frequência sem vigência",
         [] {
             const int r = Regra();
             FrequenciaForma(r);
             return r;
         },
         QStringLiteral("Frequência de venda!\rFalta informar a frequência e vigência para data de venda.")},
        {"vigência só cancelada",
         [] {
             // A cancelled period is enough to pass the check, which asks for a period and not for
             // one in force.
             const int r = Regra();
             Periodo(FrequenciaForma(r), "'2030-01-01'", "'2030-01-31'", true);
             return r;
         },
         QString()},
        {"cartão com parcela",
         [&] {
             // A discount of 0 is accepted here because a card rule answers for its minimum and
             // instalments instead.
             const int r =
                 comFrequencia({.Forma = cartao, .Minimo = QStringLiteral("10"), .Valor = QStringLiteral("0")});
             Parcela(r);
             return r;
         },
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int r = c.regra();
        // The first case starts already confirmed, so a refusal is compared with the flag as it
        // was and not with 0.
        const int antes = Confirmado(r);
        TFCadRegraFormaPagamentoVenda* form = Abrir(r);
        // New for each case, so the texts counted below belong to this click alone.
        Mensagens m;
        if (c.erro.isEmpty()) {
            m.respostas = {mrYes};
            ResponderSenha(SenhaDigitada());
            EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
            EXPECT_EQ(Confirmado(r), 1);
            EXPECT_EQ(Situacoes(r), QStringLiteral("Sistema|Confirmou o registro"));
        } else {
            EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), c.erro);
            // The checks come before the question: a refused rule shows no message to answer.
            EXPECT_TRUE(m.textos.isEmpty());
            EXPECT_EQ(Confirmado(r), antes);
            EXPECT_EQ(Situacoes(r), QStringLiteral("Sistema"));
        }
        // Closes this case's form so that the next Abrir starts from a new one.
        kyforms::LiberarForms();
    }
}

// A cash rule's instalments stay through a No, a cancelled password and a refused check, and go
// with the confirmation; a credit-card rule keeps its own.
TEST_F(FormaPagamento, ParcelasSaemSoNaConfirmacao)
{
    const int r = Regra();
    Periodo(FrequenciaForma(r));
    Parcela(r);
    // Without a platform the confirmation stops at a check, before the point where instalments are
    // removed.
    const int semPlataforma = Regra({.Tramela = 0});
    Parcela(semPlataforma);
    Mensagens m;
    EXPECT_NE(Erro([&] { Abrir(semPlataforma)->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamentoCartaoCredito"), "FormaPagamento_Id", semPlataforma), 1);
    kyforms::LiberarForms();
    TFCadRegraFormaPagamentoVenda* form = Abrir(r);
    // First try: stopped at the question, without an error.
    m.respostas = {mrNo};
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    // Second try: passes the question and stops at the password, again without an error.
    m.respostas = {mrYes};
    ResponderSenha(QString());
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    // Checked after both tries, so neither may have touched the instalment or the flag.
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamentoCartaoCredito"), "FormaPagamento_Id", r), 1);
    EXPECT_EQ(Confirmado(r), 0);
    m.respostas = {mrYes};
    ResponderSenha(SenhaDigitada());
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniConfirmarClick(); }), std::nullopt);
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamentoCartaoCredito"), "FormaPagamento_Id", r), 0);
    EXPECT_EQ(Confirmado(r), 1);

    // Confirmed: its instalments and agencies refused, a period still cancelled; "Voltar pendente"
    // writes the flag and its note.
    EXPECT_EQ(Nova(form->dsCartaoCredito, {{"QtdParcela", "2"}}), SMsgRegraConfirmada);
    m.respostas = {mrYes};
    ResponderSenha(SenhaDigitada());
    EXPECT_EQ(Erro([&] { form->Ciclo()->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(Confirmado(r), 0);
    // Going back to pending adds a note and keeps the earlier ones.
    EXPECT_EQ(Situacoes(r), QStringLiteral("Sistema|Confirmou o registro|Voltou pendente o registro"));
}

TEST_F(FormaPagamento, VigenciasEntreFrequencias)
{
    const int r = Regra();
    const int fA = FrequenciaForma(r);
    const int fB = FrequenciaForma(r);
    // The dates go into the SQL as written, so they bring their own quotes; NULL is passed without
    // them.
    Periodo(fA, "'2030-01-01'", "'2030-01-31'");
    Periodo(fB, "'2030-02-10'", "'2030-02-20'", true);
    TFCadRegraFormaPagamentoVenda* form = Abrir(r);
    const TMembroVigencia& venda = form->Ciclo()->FrequenciasVenda()->Periodos->Membro();
    // A null pointer becomes a null value, which stands for a period without an end.
    const auto d = [](const char* t) { return t ? Variant(TDateTime::parseSqlDate(t).value()) : Variant::null(); };
    struct Caso {
        const char* nome;
        const char* inicio;
        const char* fim;
        bool sobrepoe;
    };
    // January is taken on one frequency and 10 to 20 February is cancelled on the other. Both ends
    // count, so a start on 31 January overlaps and one on 1 February does not. 12 to 15 February
    // falls only on the cancelled period and is free. An open period from 1 December 2029 runs
    // into January and overlaps.
    const Caso casos[] = {
        {"na outra frequência, tocando o último dia", "2030-01-31", "2030-02-05", true},
        {"no dia seguinte", "2030-02-01", "2030-02-05", false},
        {"sobre um cancelado", "2030-02-12", "2030-02-15", false},
        {"sem fim antes de tudo", "2029-12-01", nullptr, true},
    };
    // The search goes by the rule's id and not by a frequency, which is why a period of either one
    // can clash.
    for (const Caso& c : casos)
        EXPECT_EQ(VigenciaSobreposta(C(), venda, r, {}, d(c.inicio), d(c.fim)), c.sobrepoe) << c.nome;
}

TEST_F(FormaPagamento, AgenciasPorUFEDuplicadas)
{
    const int r = Regra();
    TFCadRegraFormaPagamentoVenda* form = Abrir(r);
    ASSERT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9732"}}), std::nullopt);
    EXPECT_EQ(Nova(form->Agencia->DS, {{"Agencia_Codigo", "9732"}}), QStringLiteral("Registro duplicado."));
    // Discards the refused row, which would otherwise still be pending when the state's agencies
    // are added.
    form->Agencia->DS->Cancel();
    EXPECT_EQ(form->ListasRegra()->AdicionarSeccionamentos(*form->Agencia, SeccionamentosDaUF(QStringLiteral("ZR"))),
              3);
    // The one typed above plus the three added by state.
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamentoSeccionamento"), "FormaPagamento_Id", r), 4);
}

TEST_F(FormaPagamento, ExclusaoLevaTudo)
{
    // A second rule that must survive, to show that the delete stays within its own rows.
    const int outra = Regra();
    Periodo(FrequenciaForma(outra));
    const int r = Regra();
    Periodo(FrequenciaForma(r));
    Periodo(FrequenciaForma(r), "'2031-01-01'", "NULL", true);
    Parcela(r);
    Exec(QStringLiteral(
             "INSERT INTO FormaPagamentoSeccionamento (FormaPagamento_Id, Seccionamento_Id) VALUES (:R, 9734)"),
         {{"R", r}});
    // Taken before the delete and compared as a difference, so frequencies from elsewhere do not
    // matter: the rule had two, and two must go.
    const int frequencias = Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia"));
    Abrir(r)->dsMestre->Delete();
    for (const char* t : {"FormaPagamentoSeccionamento", "FormaPagamentoCartaoCredito", "FormaPagamentoFrequencia",
                          "FormaPagamentoSituacao"})
        EXPECT_EQ(Linhas(QLatin1String(t), "FormaPagamento_Id", r), 0) << t;
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamento"), "Id", r), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Frequencia")), frequencias - 2);
    // Of the three periods created above, only the other rule's is left.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Vigencia")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VigenciaCancel")), 0);
    EXPECT_EQ(Linhas(QStringLiteral("FormaPagamentoFrequencia"), "FormaPagamento_Id", outra), 1);
}

} // namespace
