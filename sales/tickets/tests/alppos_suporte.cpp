// The support's toggle and corrections of a voucher on the private server: the toggle's refusals
// as a table, a voucher set back to pending and to confirmed keeping its number and its one plan
// with its validity pushed, the agency changes' refusals (cash closing, web voucher, the other
// agency, the contract, a code without section) and their dialogue, the cash date, the expense
// fee, the counter-entry's and the refund's corrections, each change with its audit row and a
// refusal writing nothing, the history print (report 145) and the web payment's information.

#include "alppos_apoio.h"

#include "ConfirmacaoAlp.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "uAlpAgenciaAlterarAgencia.h"

namespace alpPosTeste {
namespace suporte {

using namespace alpModelo;

const QString SPassagemEDinheiro = QStringLiteral("Não é permitido confirmar ALP que possua passagem e dinheiro. "
                                                  "\rFavor emitir ALPs separadas para cada tipo de operação.");
const QString SOutraAgencia = QStringLiteral("Não é permitido confirmar ALP de outra agência ou agente.");
const QString SAgenciasIguais = QStringLiteral("A agência de destino não pode ser igual a agência de origem.");
const QString SFormaPagamentoTitulo = QStringLiteral("Informação de pagamento");

// The agency dialog: the former code it came with recorded, then the new code typed and OK, or
// cancelled for a null code.
Janelas::Passo agencia(QStringList* anteriores, const QString& nova)
{
    return [anteriores, nova](QDialog* w) {
        auto* d = qobject_cast<TFAlpAgenciaAlterarAgencia*>(w);
        ASSERT_NE(d, nullptr);
        *anteriores << d->cdsAgencia->FieldByName("AgenciaAnterior_Codigo").AsString();
        if (nova.isNull()) {
            d->setModalResult(mrCancel);
            return;
        }
        d->cdsAgencia->EnsureEditing();
        d->cdsAgencia->FieldByName("AgenciaNova_Codigo").setText(nova);
        d->setModalResult(mrOk);
    };
}

class SuporteTest : public PosVendaTest {
protected:
    void SetUp() override
    {
        PosVendaTest::SetUp();
        exec({QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (5, 'Normal')")});
    }

    // A confirmed voucher of kind "Agência" with cash 50, no line.
    int confirmada(const alpTeste::Colunas& valores = {})
    {
        alpTeste::Colunas c{{"Tipo", "'Agência'"}, {"Confirmada", "1"}, {"ValorDinheiro", "50"}};
        for (auto it = valores.begin(); it != valores.end(); ++it)
            c.insert(it.key(), it.value());
        return alp(c);
    }
    QString coluna(int Alp_Id, const char* nome)
    {
        return texto(QStringLiteral("SELECT IFNULL(CAST(%1 AS CHAR), '-') FROM Alp WHERE Id = %2")
                         .arg(QLatin1String(nome))
                         .arg(Alp_Id));
    }
    QString agencias(int Alp_Id)
    {
        return texto(
            QStringLiteral("SELECT CONCAT_WS('/', Seccionamento_Id_AgenciaEmitente, Seccionamento_Id_AgenciaDestino)"
                           " FROM Alp WHERE Id = %1")
                .arg(Alp_Id));
    }
    int contraPartida(int Alp_Id, const QString& dataCaixa = QStringLiteral("NULL"))
    {
        return inserir(
            QStringLiteral("INSERT INTO AlpContraPartida (ALP_Id, Pessoa_Id_AgenteEmitente,"
                           " Seccionamento_Id_AgenciaEmitente, Informatizada, DataOperacao, DataCaixa) VALUES"
                           " (%1, 31, 2, 1, '2031-03-01', %2)")
                .arg(Alp_Id)
                .arg(dataCaixa));
    }
    int devolucao(int Alp_Id, const QString& dataCaixa = QStringLiteral("NULL"))
    {
        return inserir(
            QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao, Seccionamento_Id_AgenciaEmitente,"
                           " DataCaixa) VALUES (%1, '2031-03-01', 2, %2)")
                .arg(Alp_Id)
                .arg(dataCaixa));
    }
    QString linhaDe(const char* tabela, int Id)
    {
        return texto(
            QStringLiteral("SELECT CONCAT_WS('/', Seccionamento_Id_AgenciaEmitente, IFNULL(CAST(DataCaixa AS CHAR),"
                           " '-')%1) FROM %2 WHERE Id = %3")
                .arg(QLatin1String(QByteArray(tabela) == "AlpContraPartida" ? ", DataOperacao" : ""),
                     QLatin1String(tabela))
                .arg(Id));
    }
    // An audit row of the support's datasets, as the library writes it.
    static QString alteracao(const char* entidade, int Id, const char* atributo, const QString& valor)
    {
        return QStringLiteral("Alteracao/%1/%2/%3/%4")
            .arg(QLatin1String(entidade))
            .arg(Id)
            .arg(QLatin1String(atributo), valor);
    }
    static QString data(int ano, int mes, int dia) { return DateToStr(TDateTime::fromDate(ano, mes, dia)); }
};

TEST_F(SuporteTest, TheTogglesRefusalsInTheirOrder)
{
    struct Caso {
        const char* nome;
        alpTeste::Colunas colunas;
        bool linhaComDinheiro;
        bool devolvida;
        QString erro;
    };
    const Caso casos[] = {
        {"a requisitioned confirmed voucher", {{"Tipo", "'Requisitada'"}}, false, false, SRequisitada},
        {"a requisitioned pending voucher",
         {{"Tipo", "'Requisitada'"}, {"Confirmada", "0"}},
         false,
         false,
         SRequisitada},
        {"a confirmed voucher in a cash closing", {{"DataCaixa", "'2031-03-01'"}}, false, false, SNoCaixa},
        {"a pending voucher without a total",
         {{"Confirmada", "0"}, {"ValorDinheiro", "0"}},
         false,
         false,
         SConfirmarEmFechamento},
        {"a pending refunded voucher", {{"Confirmada", "0"}}, false, true, SDevolvida},
        {"a numbered voucher of another agent",
         {{"Confirmada", "0"}, {"Numero", "'7'"}, {"Pessoa_Id_AgenteEmitente", "32"}},
         false,
         false,
         SOutraAgencia},
        {"a numbered voucher with tickets and cash",
         {{"Confirmada", "0"}, {"Numero", "'8'"}},
         true,
         false,
         SPassagemEDinheiro},
        {"a voucher without number of another agent",
         {{"Confirmada", "0"}, {"Pessoa_Id_AgenteEmitente", "32"}},
         false,
         false,
         QString()},
        {"a confirmed voucher", {}, false, false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec({QStringLiteral("DELETE FROM Historico.Historico")});
        const int id = confirmada(c.colunas);
        if (c.linhaComDinheiro)
            linha(id, {{"Tarifa", "10"}});
        if (c.devolvida)
            devolucao(id);
        const QString antes = coluna(id, "Confirmada");
        const bool confirmada = antes == QStringLiteral("1");
        EXPECT_EQ(erroDe([&] {
                      if (confirmada)
                          GravarVoltarPendenteAlp(id);
                      else
                          GravarVoltarConfirmadaAlp(id);
                  }),
                  c.erro);
        const QString depois = c.erro.isNull() ? QString::number(!confirmada) : antes;
        EXPECT_EQ(coluna(id, "Confirmada"), depois);
        EXPECT_EQ(auditoria(), c.erro.isNull() ? alteracao("Alp", id, "Confirmada", depois) : QString());
    }
}

TEST_F(SuporteTest, BackToPendingAndToConfirmedKeepsTheNumberAndTheOnePlan)
{
    const int id = confirmada({{"Numero", "'7'"}, {"ValorDinheiro", "0"}});
    linha(id, {{"Tarifa", "100"}});
    const int plano =
        inserir(QStringLiteral("INSERT INTO PlanoAcerto (PlanoPagto_Id, Valor, ValorPago) VALUES (10, 100, 100)"));
    inserir(QStringLiteral("INSERT INTO ALPPlanoAcerto (PlanoAcerto_Id, ALP_Id) VALUES (%1, %2)").arg(plano).arg(id));
    const QString validade = coluna(id, "DataValidade");
    {
        Caixas caixas({mrNo});
        EXPECT_FALSE(VoltarPendenteConfirmarAlp(id));
        EXPECT_EQ(caixas.textos, QStringList{SSuportePendente});
        EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
        EXPECT_EQ(coluna(id, "Confirmada"), QStringLiteral("1"));
    }
    {
        Caixas caixas({mrYes});
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(VoltarPendenteConfirmarAlp(id)); }), QString());
        EXPECT_EQ(caixas.textos, (QStringList{SSuportePendente, SOperacaoConcluida}));
    }
    EXPECT_EQ(coluna(id, "Confirmada") + QLatin1Char('/') + coluna(id, "Numero"), QStringLiteral("0/7"));
    EXPECT_EQ(coluna(id, "DataValidade"), validade);
    {
        Caixas caixas({mrYes});
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(VoltarPendenteConfirmarAlp(id)); }), QString());
        EXPECT_EQ(caixas.textos, (QStringList{SSuporteConfirmada, SOperacaoConcluida}));
        EXPECT_EQ(caixas.padraoNao, (QList<bool>{true, false}));
    }
    EXPECT_EQ(coluna(id, "Confirmada") + QLatin1Char('/') + coluna(id, "Numero"), QStringLiteral("1/7"));
    // No second plan, no payment, no new number; the validity pushed past the trip of 10/03/2031.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ALPPlanoAcerto")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PlanoAcerto")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM AlpPagamento")), 0);
    EXPECT_EQ(coluna(id, "DataValidade"), QStringLiteral("2031-03-11"));
    EXPECT_EQ(auditoria(), alteracao("Alp", id, "Confirmada", QStringLiteral("0")) + QLatin1Char('|')
                               + alteracao("Alp", id, "Confirmada", QStringLiteral("1")));
}

TEST_F(SuporteTest, TheAgencyChangesRefusalsInTheirOrder)
{
    exec(
        {QStringLiteral("INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao)"
                        " VALUES (4, 'C-4', '2020-01-01', '2020-12-31', 'Ativo')"),
         QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Bloqueada')")});
    const QString semContrato = QStringLiteral("Não existe contrato vigente em %1 para o seccionamento 0004.")
                                    .arg(DateToStr(TDateTime::today()));
    struct Caso {
        const char* nome;
        alpTeste::Colunas colunas;
        bool destino;
        QString codigo;
        QString erro;
        QString agencias; // after the change
    };
    const Caso casos[] = {
        {"the issuing agency in a cash closing",
         {{"DataCaixa", "'2031-03-01'"}},
         false,
         QStringLiteral("5"),
         SNoCaixa,
         {}},
        {"the issuing agency of a web voucher", {{"Tipo", "'Internet'"}}, false, QStringLiteral("5"), SOrigemWeb, {}},
        {"the issuing agency as the destination", {}, false, QStringLiteral("3"), SAgenciasIguais, {}},
        {"the destination as the issuing agency", {}, true, QStringLiteral("0002"), SAgenciasIguais, {}},
        {"a section whose contract ended", {}, false, QStringLiteral("4"), semContrato, {}},
        {"a blocked section",
         {},
         true,
         QStringLiteral("1"),
         QStringLiteral("Seccionamento 0001 bloqueado.\r\nFavor entrar em contato com o Comercial."),
         {}},
        {"a code without section",
         {},
         false,
         QStringLiteral("77"),
         QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"),
         {}},
        {"the issuing agency, zero-filled", {}, false, QStringLiteral("5"), QString(), QStringLiteral("5/3")},
        {"the destination after the cash closing",
         {{"DataCaixa", "'2031-03-01'"}},
         true,
         QStringLiteral("5"),
         QString(),
         QStringLiteral("2/5")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec({QStringLiteral("DELETE FROM Historico.Historico")});
        const int id = confirmada(c.colunas);
        EXPECT_EQ(erroDe([&] {
                      if (c.destino)
                          GravarAgenciaDestinoAlp(id, c.codigo);
                      else
                          GravarAgenciaEmitenteAlp(id, c.codigo);
                  }),
                  c.erro);
        EXPECT_EQ(agencias(id), c.erro.isNull() ? c.agencias : QStringLiteral("2/3"));
        EXPECT_EQ(auditoria(), c.erro.isNull() ? alteracao("Alp", id,
                                                           c.destino ? "Seccionamento_Id_AgenciaDestino"
                                                                     : "Seccionamento_Id_AgenciaEmitente",
                                                           QStringLiteral("5"))
                                               : QString());
    }
}

TEST_F(SuporteTest, TheAgencyDialogueStartsFromTheCurrentCode)
{
    const int id = confirmada();
    QStringList anteriores;
    {
        Janelas janelas;
        janelas.depois(agencia(&anteriores, QString()));
        EXPECT_EQ(erroDe([&] { EXPECT_FALSE(AlterarOrigemAlp(id)); }), QString());
        EXPECT_TRUE(janelas.vazio());
        EXPECT_EQ(janelas.titulos, QStringList{SAlterarAgenciaOrigem});
    }
    EXPECT_EQ(agencias(id), QStringLiteral("2/3"));
    {
        Janelas janelas;
        janelas.depois(agencia(&anteriores, QStringLiteral("1")));
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarOrigemAlp(id)); }), QString());
        EXPECT_TRUE(janelas.vazio());
    }
    {
        Janelas janelas;
        janelas.depois(agencia(&anteriores, QStringLiteral("0005")));
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarDestinoAlp(id)); }), QString());
        EXPECT_TRUE(janelas.vazio());
        EXPECT_EQ(janelas.titulos, QStringList{SAlterarAgenciaDestino});
    }
    EXPECT_EQ(anteriores, (QStringList{QStringLiteral("0002"), QStringLiteral("0002"), QStringLiteral("0003")}));
    EXPECT_EQ(agencias(id), QStringLiteral("1/5"));
    // A web voucher's origin is refused before the dialog.
    const int web = confirmada({{"Tipo", "'Internet'"}});
    Janelas janelas;
    EXPECT_EQ(erroDe([&] { AlterarOrigemAlp(web); }), SOrigemWeb);
    EXPECT_TRUE(janelas.titulos.isEmpty());
}

TEST_F(SuporteTest, TheCashDateSetAndClearedThroughItsDialog)
{
    const int id = confirmada();
    {
        Janelas janelas;
        janelas.valor(QString());
        EXPECT_FALSE(AlterarDataCaixaAlp(id));
        EXPECT_EQ(janelas.titulos, QStringList{SAlterarDataCaixa});
    }
    EXPECT_EQ(coluna(id, "DataCaixa"), QStringLiteral("-"));
    {
        Janelas janelas;
        janelas.valor(data(2031, 3, 1));
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarDataCaixaAlp(id)); }), QString());
    }
    EXPECT_EQ(coluna(id, "DataCaixa"), QStringLiteral("2031-03-01"));
    // In a cash closing its issuing agency stays.
    EXPECT_EQ(erroDe([&] { GravarAgenciaEmitenteAlp(id, QStringLiteral("5")); }), SNoCaixa);
    {
        Janelas janelas;
        janelas.valor(QStringLiteral(""));
        EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarDataCaixaAlp(id)); }), QString());
        EXPECT_EQ(janelas.valores, QStringList{data(2031, 3, 1)});
    }
    EXPECT_EQ(coluna(id, "DataCaixa"), QStringLiteral("-"));
    EXPECT_EQ(erroDe([&] { GravarAgenciaEmitenteAlp(id, QStringLiteral("5")); }), QString());
    const QStringList audit = auditoria().split(QLatin1Char('|'));
    ASSERT_EQ(audit.size(), 3);
    EXPECT_TRUE(audit[0].startsWith(QStringLiteral("Alteracao/Alp/%1/DataCaixa/").arg(id))) << audit[0].toStdString();
    EXPECT_EQ(audit[1], QStringLiteral("Alteracao/Alp/%1/DataCaixa").arg(id) + QLatin1Char('/'));
}

TEST_F(SuporteTest, TheExpenseFeeOfAConfirmedVoucher)
{
    const int pendente = confirmada({{"Confirmada", "0"}, {"ValorDespesa", "2"}});
    {
        Janelas janelas;
        EXPECT_FALSE(GravarTaxaDespesaAlp(pendente, reais("9")));
        EXPECT_FALSE(AlterarTaxaDespesaAlp(pendente));
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }
    EXPECT_EQ(coluna(pendente, "ValorDespesa"), QStringLiteral("2.0000"));
    const int noCaixa = confirmada({{"DataCaixa", "'2031-03-01'"}});
    EXPECT_EQ(erroDe([&] { AlterarTaxaDespesaAlp(noCaixa); }), SNoCaixa);
    EXPECT_EQ(erroDe([&] { GravarTaxaDespesaAlp(noCaixa, reais("9")); }), SNoCaixa);

    const int id = confirmada({{"ValorDespesa", "2"}});
    {
        Janelas janelas;
        janelas.valor(QString());
        Caixas caixas;
        EXPECT_FALSE(AlterarTaxaDespesaAlp(id));
        EXPECT_TRUE(caixas.textos.isEmpty());
    }
    Janelas janelas;
    janelas.valor(QStringLiteral("7,50"));
    Caixas caixas;
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarTaxaDespesaAlp(id)); }), QString());
    EXPECT_EQ(janelas.titulos, QStringList{SDigiteNovoValor});
    // The value as the number dialog writes it (decimal comma, no trailing zeros).
    EXPECT_EQ(janelas.valores, QStringList{QStringLiteral("2")});
    EXPECT_EQ(caixas.textos, QStringList{SOperacaoConcluida});
    EXPECT_EQ(coluna(id, "ValorDespesa"), QStringLiteral("7.5000"));
    EXPECT_EQ(auditoria(), alteracao("Alp", id, "ValorDespesa", QStringLiteral("7,5")));
}

TEST_F(SuporteTest, TheCounterEntrysCorrections)
{
    const int sem = confirmada();
    {
        Janelas janelas;
        EXPECT_FALSE(GravarAgenciaContraPartidaAlp(sem, QStringLiteral("3")));
        EXPECT_FALSE(GravarDataOperacaoContraPartidaAlp(sem, TDateTime::fromDate(2031, 3, 2)));
        EXPECT_FALSE(GravarDataCaixaContraPartidaAlp(sem, TDateTime::fromDate(2031, 3, 2)));
        EXPECT_FALSE(AlterarAgenciaContraPartidaAlp(sem));
        EXPECT_FALSE(AlterarDataOperacaoContraPartidaAlp(sem));
        EXPECT_FALSE(AlterarDataCaixaContraPartidaAlp(sem));
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }

    // The agency's refusals: a refunded voucher, a counter-entry in a cash closing.
    const int devolvida = confirmada();
    const int cpDevolvida = contraPartida(devolvida);
    devolucao(devolvida);
    EXPECT_EQ(erroDe([&] { GravarAgenciaContraPartidaAlp(devolvida, QStringLiteral("3")); }), SDevolvida);
    EXPECT_EQ(erroDe([&] { AlterarAgenciaContraPartidaAlp(devolvida); }), SDevolvida);
    const int noCaixa = confirmada();
    const int cpNoCaixa = contraPartida(noCaixa, QStringLiteral("'2031-03-05'"));
    EXPECT_EQ(erroDe([&] { GravarAgenciaContraPartidaAlp(noCaixa, QStringLiteral("3")); }), SNoCaixa);
    EXPECT_EQ(linhaDe("AlpContraPartida", cpDevolvida), QStringLiteral("2/-/2031-03-01"));
    EXPECT_EQ(linhaDe("AlpContraPartida", cpNoCaixa), QStringLiteral("2/2031-03-05/2031-03-01"));
    EXPECT_EQ(auditoria(), QString());
    // Its cash date can still be cleared.
    EXPECT_TRUE(GravarDataCaixaContraPartidaAlp(noCaixa, TDateTime()));
    EXPECT_EQ(linhaDe("AlpContraPartida", cpNoCaixa), QStringLiteral("2/-/2031-03-01"));
    exec({QStringLiteral("DELETE FROM Historico.Historico")});

    const int id = confirmada();
    const int cp = contraPartida(id);
    QStringList anteriores;
    Janelas janelas;
    janelas.depois(agencia(&anteriores, QStringLiteral("3"))).valor(data(2031, 3, 2)).valor(data(2031, 3, 6));
    EXPECT_EQ(erroDe([&] {
                  EXPECT_TRUE(AlterarAgenciaContraPartidaAlp(id));
                  EXPECT_TRUE(AlterarDataOperacaoContraPartidaAlp(id));
                  EXPECT_TRUE(AlterarDataCaixaContraPartidaAlp(id));
              }),
              QString());
    EXPECT_TRUE(janelas.vazio());
    EXPECT_EQ(janelas.titulos, (QStringList{SAlterarAgenciaOrigem, SAlterarDataOperacao, SAlterarDataCaixa}));
    EXPECT_EQ(anteriores, QStringList{QStringLiteral("0002")});
    EXPECT_EQ(janelas.valores, (QStringList{data(2031, 3, 1), QString()}));
    EXPECT_EQ(linhaDe("AlpContraPartida", cp), QStringLiteral("3/2031-03-06/2031-03-02"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Entidade, Chave, Atributo) FROM Historico.Historico"
                                   " ORDER BY Id")),
              QStringLiteral("Alteracao/AlpContraPartida/%1/Seccionamento_Id_AgenciaEmitente|"
                             "Alteracao/AlpContraPartida/%1/DataOperacao|Alteracao/AlpContraPartida/%1/DataCaixa")
                  .arg(cp));
}

TEST_F(SuporteTest, TheRefundsCorrections)
{
    const int sem = confirmada();
    {
        Janelas janelas;
        EXPECT_FALSE(GravarAgenciaDevolucaoAlp(sem, QStringLiteral("3")));
        EXPECT_FALSE(GravarDataCaixaDevolucaoAlp(sem, TDateTime::fromDate(2031, 3, 2)));
        EXPECT_FALSE(AlterarAgenciaDevolucaoAlp(sem));
        EXPECT_FALSE(AlterarDataCaixaDevolucaoAlp(sem));
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }

    const int noCaixa = confirmada();
    const int devNoCaixa = devolucao(noCaixa, QStringLiteral("'2031-03-05'"));
    EXPECT_EQ(erroDe([&] { GravarAgenciaDevolucaoAlp(noCaixa, QStringLiteral("3")); }), SDevolucaoNoCaixa);
    {
        Janelas janelas;
        EXPECT_EQ(erroDe([&] { AlterarAgenciaDevolucaoAlp(noCaixa); }), SDevolucaoNoCaixa);
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }
    const int id = confirmada();
    const int dev = devolucao(id);
    exec({QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (3, 1)")});
    EXPECT_EQ(erroDe([&] { GravarAgenciaDevolucaoAlp(id, QStringLiteral("3")); }), SDevolucaoParceiroKyCard);
    EXPECT_EQ(erroDe([&] { GravarAgenciaDevolucaoAlp(id, QStringLiteral("88")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0088"));
    EXPECT_EQ(linhaDe("AlpDevolucao", devNoCaixa), QStringLiteral("2/2031-03-05"));
    EXPECT_EQ(linhaDe("AlpDevolucao", dev), QStringLiteral("2/-"));
    EXPECT_EQ(auditoria(), QString());

    QStringList anteriores;
    Janelas janelas;
    janelas.depois(agencia(&anteriores, QStringLiteral("1"))).valor(data(2031, 3, 6)).valor(QStringLiteral(""));
    EXPECT_EQ(erroDe([&] {
                  EXPECT_TRUE(AlterarAgenciaDevolucaoAlp(id));
                  EXPECT_TRUE(AlterarDataCaixaDevolucaoAlp(id));
              }),
              QString());
    EXPECT_EQ(linhaDe("AlpDevolucao", dev), QStringLiteral("1/2031-03-06"));
    // The cash date cleared again: the dialog came with it.
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(AlterarDataCaixaDevolucaoAlp(id)); }), QString());
    EXPECT_TRUE(janelas.vazio());
    EXPECT_EQ(janelas.titulos, (QStringList{SAlterarAgenciaOrigem, SAlterarDataCaixa, SAlterarDataCaixa}));
    EXPECT_EQ(anteriores, QStringList{QStringLiteral("0002")});
    EXPECT_EQ(janelas.valores, (QStringList{QString(), data(2031, 3, 6)}));
    EXPECT_EQ(linhaDe("AlpDevolucao", dev), QStringLiteral("1/-"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Entidade, Chave, Atributo) FROM Historico.Historico"
                                   " ORDER BY Id")),
              QStringLiteral("Alteracao/AlpDevolucao/%1/Seccionamento_Id_AgenciaEmitente|"
                             "Alteracao/AlpDevolucao/%1/DataCaixa|Alteracao/AlpDevolucao/%1/DataCaixa")
                  .arg(dev));
}

TEST_F(SuporteTest, TheHistoryIsReport145OfAConfirmedVoucher)
{
    EXPECT_EQ(erroDe([] { ImprimirHistoricoAlp(0); }), SNenhumRegistro);
    const int pendente = confirmada({{"Confirmada", "0"}});
    EXPECT_EQ(erroDe([&] { ImprimirHistoricoAlp(pendente); }), SRegistroNaoConfirmado);
    const int id = confirmada();
    Janelas janelas;
    janelas.imprimir();
    EXPECT_EQ(erroDe([&] { ImprimirHistoricoAlp(id); }), QString());
    EXPECT_EQ(janelas.impressoes, QStringList{QStringLiteral("145|Alp_Id=%1").arg(id)});
}

TEST_F(SuporteTest, ThePaymentInformationOnlyForWebAndPartnerVouchers)
{
    const int agencia = confirmada({{"Tipo", "'Internet'"}});
    {
        Janelas janelas;
        EXPECT_EQ(erroDe([&] { ComprovanteAlp(agencia); }), SSomenteInternet + SSite + QStringLiteral(" ou Parceiro"));
        EXPECT_TRUE(janelas.titulos.isEmpty());
    }
    for (const char* secao : {"99", "98"}) {
        SCOPED_TRACE(secao);
        const int id = confirmada({{QStringLiteral("Tipo"), QStringLiteral("'Internet'")},
                                   {QStringLiteral("Seccionamento_Id_AgenciaEmitente"), QString::fromLatin1(secao)}});
        Janelas janelas;
        janelas.depois([](QDialog* w) { w->reject(); });
        EXPECT_EQ(erroDe([&] { ComprovanteAlp(id); }), QString());
        EXPECT_EQ(janelas.titulos, QStringList{SFormaPagamentoTitulo});
    }
}

} // namespace suporte
} // namespace alpPosTeste
