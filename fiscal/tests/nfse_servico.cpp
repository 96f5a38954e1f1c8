// The run script's stand-in of the NFS-e issuing service (tools/ky-nfse), reached by the program's
// own client over https with the tests' certificate: a company registered, found in the list, read,
// given its certificate and a test NFS-e that is queried, downloaded and cancelled, all kept across
// a restart; without the account's authorization nothing is answered, and the authorization never
// appears in what the stand-in prints.

#include "EmissorNFSe.h"
#include "KyFileSizeLimit.h"

#include "nfse_servico_apoio.h"

namespace nfseServico {
namespace {

using namespace nfse;
using Servico = ServicoNFSe;

TEST_F(Servico, EmpresaCertificadoENFSeGuardadosENadaSemAutorizacao)
{
    iniciar();
    TEmissorNFSe emissor;
    emissor.Empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    emissor.Empresa.RazaoSocial = QStringLiteral("VIACAO SUL LTDA");
    emissor.Empresa.NomeFantasia = QStringLiteral("VIACAO SUL");
    const QString id = emissor.CadastrarEmpresa();
    ASSERT_FALSE(id.isEmpty());
    emissor.Empresa.EmpresaId = id;
    emissor.Empresa.NomeFantasia = QStringLiteral("VIACAO SUL LITORAL");
    EXPECT_EQ(emissor.CadastrarEmpresa(), id) << "updated by its id";
    EXPECT_EQ(emissor.ConsultarEmpresa(id).Status, QStringLiteral("Habilitada"));
    const TCertificadoEnviadoNFSe c = emissor.EnviarCertificado(id, QStringLiteral("viacao.pfx"),
                                                                QByteArray("pfx\0bytes", 9), QStringLiteral("senha"));
    EXPECT_EQ(c.Nome, QStringLiteral("VIACAO SUL LTDA"));
    const QString nfe = emissor.EmitirNFSeTeste(id);
    ASSERT_FALSE(nfe.isEmpty());
    EXPECT_EQ(emissor.ConsultarNFSe(id, nfe.toUpper())->Status, QStringLiteral("Autorizada"));
    EXPECT_TRUE(emissor.BaixarPDF(id, nfe).startsWith("%PDF-1.4"));
    parar();

    iniciar();
    const std::vector<TEmpresaEmissorNFSe> lista = emissor.ListarEmpresas(TContextoListaNFSe::Lista);
    ASSERT_EQ(lista.size(), 1u) << "kept across the restart";
    EXPECT_EQ(lista.front().NomeFantasia, QStringLiteral("VIACAO SUL LITORAL"));
    EXPECT_TRUE(emissor.CancelarNFSe(id, nfe));
    EXPECT_EQ(emissor.ConsultarNFSe(id, nfe)->Status, QStringLiteral("Cancelada"));
    EXPECT_EQ(Erro([&] { emissor.ConsultarEmpresa(QStringLiteral("NAO-EXISTE")); }),
              QStringLiteral("Erro ao consultar dados da empresa no emissor NFS-e: Not Found"));

    GravarParametrosEmissorNFSe(C(), QStringLiteral("https://127.0.0.1:%1/v1/empresas").arg(porta),
                                QStringLiteral("Basic outra"));
    EXPECT_EQ(Erro([&] { emissor.ConsultarEmpresa(id); }),
              QStringLiteral("Erro ao consultar dados da empresa no emissor NFS-e: Unauthorized"));
    parar();
    EXPECT_TRUE(saida.contains("GET /v1/empresas/"));
    EXPECT_FALSE(saida.contains(SAutorizacao.toUtf8())) << "the stand-in prints no credential";
    QFile dados(m_pasta.filePath(QStringLiteral("nfse.json")));
    ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
    EXPECT_FALSE(dados.readAll().contains("senha\"")) << "nor keeps the certificate's password";
}

// A company the stand-in cannot keep on its disk (its data file of more than a kilobyte taken only
// in part) is refused, and the data file stands whole: after a restart the companies are the
// earlier ones.
TEST_F(Servico, EmpresaQueODiscoNaoGuardaERecusadaEOsDadosFicam)
{
    iniciar();
    TEmissorNFSe emissor;
    for (int i = 0; i < 4; ++i) {
        emissor.Empresa = {};
        emissor.Empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
        emissor.Empresa.RazaoSocial = QStringLiteral("VIACAO SUL %1 LTDA").arg(i);
        emissor.Empresa.NomeFantasia = QStringLiteral("VIACAO SUL %1").arg(i);
        ASSERT_FALSE(emissor.CadastrarEmpresa().isEmpty());
    }
    parar();
    QFile dados(m_pasta.filePath(QStringLiteral("nfse.json")));
    ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
    const QByteArray antes = dados.readAll();
    dados.close();
    ASSERT_GT(antes.size(), 1000);
    for (const qint64 limite : KyFileSizeLimits) {
        SCOPED_TRACE(limite);
        {
            // The stand-in takes the limit with it.
            KyFileSizeLimit limitado(limite);
            iniciar();
        }
        emissor.Empresa = {};
        emissor.Empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
        emissor.Empresa.RazaoSocial = QStringLiteral("VIACAO NORTE LTDA");
        emissor.Empresa.NomeFantasia = QStringLiteral("VIACAO NORTE");
        const QString erro = Erro([&] { emissor.CadastrarEmpresa(); }).value_or(QString());
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao cadastrar/atualizar dados da empresa no emissor NFS-e.")))
            << erro.toStdString();
        parar();
        ASSERT_TRUE(dados.open(QIODevice::ReadOnly));
        EXPECT_EQ(dados.readAll(), antes);
        dados.close();
        EXPECT_EQ(QDir(m_pasta.path()).entryList({QStringLiteral(".nfse.json*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
    iniciar();
    EXPECT_EQ(emissor.ListarEmpresas(TContextoListaNFSe::Lista).size(), 4u);
}

} // namespace
} // namespace nfseServico
