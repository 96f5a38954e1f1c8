// Loads a folder of the national postal address base into the database that the program's
// settings file names, as the import screen does, and leaves that folder in the settings for the
// screen to open on. The run script loads the demo's small base with it.
//
//   ky-importar-dne --config=<arquivo.ini> <pasta>

#include "ConexaoConfig.h"
#include "DneArquivos.h"
#include "DneCarga.h"
#include "Exception.h"
#include "KyZConnection.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

int uso()
{
    std::fputs("uso: ky-importar-dne --config=<arquivo.ini> <pasta>\n", stderr);
    return 2;
}

void escrever(std::FILE* Saida, const QString& Texto)
{
    std::fputs((Texto + QLatin1Char('\n')).toLocal8Bit().constData(), Saida);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString prefixo = QStringLiteral("--config=");
    if (args.size() != 2 || !args.first().startsWith(prefixo))
        return uso();
    const QString config = args.first().mid(prefixo.size());
    const QString pasta = QDir(args.last()).absolutePath() + QLatin1Char('/');
    try {
        TKyZConnection conexao;
        ConectarPelaConfiguracao(conexao, config);
        TOpcoesCargaDNE opcoes;
        const TResultadoImportacaoDNE r = ProcessarImportacaoDNE(conexao, ListarArquivosDNE(pasta), opcoes);
        TConfigLocal(nullptr, config).WriteString(QStringLiteral("DirDNE"), QDir::toNativeSeparators(pasta));
        escrever(stdout, QStringLiteral("Operação concluída com sucesso: %1 linhas.").arg(r.Linhas()));
        return 0;
    } catch (const Exception& e) {
        escrever(stderr, QStringLiteral("ky-importar-dne: ") + e.message());
    } catch (const std::exception& e) {
        escrever(stderr, QStringLiteral("ky-importar-dne: ") + QString::fromUtf8(e.what()));
    }
    return 3;
}
