/*
 * Runs a service process that a test talks to over HTTPS. SetUp finds a port and writes the
 * service's address into the issuer parameters, iniciar starts the process there and waits for its
 * ready text, and parar ends it and keeps its output in saida. SetUp starts no process: a test
 * calls iniciar itself, and TearDown stops what still runs.
 */
#pragma once

// The NFS-e tests that reach the run script's stand-in of the service (tools/ky-nfse) as a process
// of their own on a free loopback port, the parameters pointing at it.

#include "nfse_apoio.h"

#include <QProcess>
#include <QTcpServer>

namespace nfse {

class ServicoNFSe : public NFSeTeste {
protected:
    void SetUp() override
    {
        NFSeTeste::SetUp();
        QTcpServer livre;
        // Port 0 lets the system pick a free one; the socket closes again so that the service can
        // bind it.
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
        livre.close();
        GravarParametrosEmissorNFSe(C(), QStringLiteral("https://127.0.0.1:%1/v1/empresas").arg(porta), SAutorizacao);
    }
    void TearDown() override
    {
        parar();
        NFSeTeste::TearDown();
    }

    void iniciar()
    {
        const KyHttpTestPeer::Tls tls = KyHttpTestPeer::CertificadoTeste();
        servico = std::make_unique<QProcess>();
        servico->setProgram(KyTestDb::buildDir() + QStringLiteral("/tools/ky-nfse"));
        servico->setArguments({QStringLiteral("--porta=%1").arg(porta),
                               QStringLiteral("--certificado=") + tls.Certificado,
                               QStringLiteral("--chave=") + tls.Chave,
                               QStringLiteral("--dados=") + m_pasta.filePath(QStringLiteral("nfse.json"))});
        servico->start();
        ASSERT_TRUE(servico->waitForStarted(10000));
        servico->write(SAutorizacao.toUtf8() + '\n');
        servico->closeWriteChannel();
        QByteArray inicio;
        // Output may come in pieces, so it is joined until the ready text is whole.
        while (!(inicio += servico->readAllStandardOutput()).contains("ouvindo em"))
            ASSERT_TRUE(servico->waitForReadyRead(20000)) << servico->readAllStandardError().toStdString();
        saida += inicio;
    }
    void parar()
    {
        // Allows a second call, as when the test stopped the service before TearDown.
        if (!servico)
            return;
        servico->terminate();
        servico->waitForFinished(10000);
        saida += servico->readAllStandardOutput() + servico->readAllStandardError();
        servico.reset();
    }

    quint16 porta = 0;
    std::unique_ptr<QProcess> servico;
    QByteArray saida;
};

} // namespace nfse
