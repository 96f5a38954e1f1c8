// The return files of the case folders: each detail beside its title with its message, the
// settlement in our database and in the finance system's stand-in (its calls recorded), and the
// same file imported again settling nothing.

#include "banco_apoio.h"

#include "RetornoCnab400.h"

#include "Exception.h"
#include "KyCodePage.h"

namespace financeiro {
namespace {

class BancoRetornoCaso : public FinanceiroTeste, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        m_contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
    }

    // Id, number, launch and due dates, value, active, receipt and cash dates, nosso número.
    void Titulo(const QStringList& c)
    {
        const auto data = [](const QString& d) { return d.isEmpty() ? Variant::null() : Variant(d); };
        Exec(QStringLiteral(
                 "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                 " DataRecebimento, DataCaixa, NossoNumero, Pessoa_Id_Cliente, TipoDocumento_Id,"
                 " Seccionamento_Id_Responsavel, Contrato_Id)"
                 " VALUES (:Id, :Numero, :Lanc, :Venc, :Valor, :Ativo, :Rec, :Caixa, :Nosso, 20, 3, 1, :Contrato)"),
             {{"Id", c.value(0).toInt()},
              {"Numero", c.value(1)},
              {"Lanc", c.value(2)},
              {"Venc", c.value(3)},
              {"Valor", c.value(4)},
              {"Ativo", c.value(5).toInt()},
              {"Rec", data(c.value(6))},
              {"Caixa", data(c.value(7))},
              {"Nosso", data(c.value(8))},
              {"Contrato", m_contrato}});
    }

    static QString Linha(const TTituloRetorno& t)
    {
        const auto d = [](const QDate& x) { return x.isValid() ? x.toString(Qt::ISODate) : QStringLiteral("-"); };
        return QStringList{t.Numero.trimmed(),
                           t.ContaReceber_Numero,
                           QString::number(t.ContaReceber_Id),
                           t.Empresa_Codigo,
                           t.NossoNumero.trimmed(),
                           t.TipoLancamento,
                           d(t.DataOcorrencia),
                           d(t.DataVencto),
                           d(t.DataCredito),
                           t.ValorTitulo.toFixed(2),
                           t.ValorPago.toFixed(2),
                           t.JurosMora.toFixed(2),
                           t.DespesasCobranca.toFixed(2),
                           t.ValorLancamento.toFixed(2),
                           t.Mensagem,
                           t.BaixouQBX ? QStringLiteral("baixado") : QString()}
            .join(QLatin1Char('|'));
    }

    static QString Lista(const TArquivoRetorno& a)
    {
        const THeaderRetorno& h = a.Header;
        QStringList r{QStringLiteral("header: ")
                      + QStringList{h.Tipo, h.Servico.trimmed(), QString::number(h.NumEmpresa), h.NomeEmpresa.trimmed(),
                                    h.NumBanco, h.NomeBanco.trimmed(), h.DataArquivo.toString(Qt::ISODate),
                                    QString::number(h.Densidade), QString::number(h.NumAviso),
                                    h.DataCredito.toString(Qt::ISODate)}
                            .join(QLatin1Char('|'))};
        if (a.Trailer.Lido)
            r << QStringLiteral("trailer: %1|%2|%3|%4")
                     .arg(a.Trailer.QtdCobranca)
                     .arg(a.Trailer.TotalCobranca.toFixed(2))
                     .arg(a.Trailer.QtdLiquidados)
                     .arg(a.Trailer.TotalLiquidados.toFixed(2));
        for (const TTituloRetorno& t : a.Titulos)
            r << Linha(t);
        return r.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    static QString Importacao(const TResultadoRetorno& r)
    {
        QStringList falhas;
        for (const TFalhaFinanceiro& f : r.Falhas)
            falhas << f.Titulo + QStringLiteral(": ") + f.Mensagem;
        return QStringLiteral("processados: %1\nfalhas: %2\n")
            .arg(r.Processados)
            .arg(falhas.join(QStringLiteral("; ")));
    }

    static QString Banco()
    {
        return QStringLiteral("títulos:\n")
               + kyforms::Lista(
                     QStringLiteral(
                         "SELECT CONCAT_WS(' ', Numero, IFNULL(DataRecebimento, '-'), IFNULL(DataCaixa, '-'),"
                         " IFNULL(NossoNumero, '-'), IFNULL(ContaRecebimento_Id IS NOT NULL, 0))"
                         " FROM ContaReceber ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QStringLiteral("\nfinanceiro:\n")
               + ListaFinanceiro(QStringLiteral("SELECT CONCAT_WS(' ', Rotina, REPLACE(Parametros, '|', ' '), Resposta)"
                                                " FROM Chamada ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QStringLiteral("\nlog:\n")
               + kyforms::Lista(
                     QStringLiteral("SELECT CONCAT_WS(' ', Sistema, Operacao, Texto, Mensagem) FROM LogSistema"
                                    " ORDER BY Id"))
                     .replace(QLatin1Char('|'), QLatin1Char('\n'))
               + QLatin1Char('\n');
    }

    int m_contrato = 0;
};

TEST_P(BancoRetornoCaso, ListsSettlesAndSettlesNothingTheSecondTime)
{
    const QString nome = GetParam();
    const TCaso caso = lerCaso(QStringLiteral("retorno"), nome);
    for (const QStringList& t : caso.Todos(QStringLiteral("titulo")))
        Titulo(t);
    for (const QStringList& d : caso.Todos(QStringLiteral("diferenca")))
        Exec(QStringLiteral(
                 "INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor, Tipo) VALUES (:Id, :Valor, 'Acréscimo')"),
             {{"Id", d.value(0).toInt()}, {"Valor", d.value(1)}});
    for (const QStringList& f : caso.Todos(QStringLiteral("financeiro")))
        ExecFinanceiro(
            QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES ('proc_baixanoqbx', '%1', '%2')")
                .arg(f.value(0), f.value(1)));
    const TBancoRetorno banco =
        caso.Valor(QStringLiteral("banco")) == QLatin1String("237") ? TBancoRetorno::Bradesco : TBancoRetorno::Credisis;
    const QStringList linhas =
        Win1252ToString(lerBytes(caso.Pasta + QStringLiteral("/RETORNO.RET"))).split(QStringLiteral("\r\n"));

    const auto carregar = [&](TArquivoRetorno& a) {
        QString erro;
        try {
            LerRetorno(C(), banco, linhas, a);
        } catch (const Exception& e) {
            erro = e.message();
        }
        return erro;
    };
    TArquivoRetorno arquivo;
    const QString erro = carregar(arquivo);
    EXPECT_EQ(erro, caso.Valor(QStringLiteral("erro")).replace(QStringLiteral("\\r"), QStringLiteral("\r")));
    QString saida = QStringLiteral("lista:\n") + Lista(arquivo);
    if (caso.Valor(QStringLiteral("importar")) == QLatin1String("sim")) {
        saida += Importacao(ImportarRetorno(Dm(), banco, arquivo, QStringLiteral("ZZ OPERADOR")));
        saida += QStringLiteral("depois:\n") + Lista(arquivo) + Banco();
        TArquivoRetorno denovo;
        EXPECT_EQ(carregar(denovo), QString());
        saida += QStringLiteral("segunda vez:\n") + Lista(denovo);
        saida += Importacao(ImportarRetorno(Dm(), banco, denovo, QStringLiteral("ZZ OPERADOR"))) + Banco();
    }
    ExpectGolden(saida.toUtf8(), QStringLiteral("finance/contracts/tests/golden/banco/retorno/") + nome
                                     + QStringLiteral("/esperado.txt"));
}

INSTANTIATE_TEST_SUITE_P(Casos, BancoRetornoCaso, ::testing::ValuesIn(casos(QStringLiteral("retorno"))),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace
} // namespace financeiro
