#pragma once

// The look-ups behind the code fields of the forms. A form's set-text handler of a code field
// calls one operation with its dataset, the names of the fields to fill and the typed text:
//   GetEvento().SeccionamentoSetText(DS, "Origem_Id", "Origem_Codigo", "Origem_Nome", Text, true);
// The operation normalises the text, reads the matching row with one read-only query on the write
// connection and writes the row's identifier, the normalised code and the companion fields into
// the current record (forced, so read-only fields take them too); a text that matches no row is
// refused with the entity's message, and an empty text clears the same fields. It never opens a
// search.
//
// Every look-up is one entry of a table (TEntradaEvento: emptiness test, normalisation, statement
// with the typed key bound as a parameter, fields written and cleared, not-found message, the
// choice among several rows) run by one engine; each operation below only names its entry and
// passes its arguments.

#include "Params.h"
#include "Variant.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DataSet;
class Field;

// When the typed text counts as empty: the empty text; nothing left after removing leading and
// trailing blanks and control characters (the trimmed text goes on); no digit in it (the digits
// go on).
enum class TVazioEvento { Vazio, EmBranco, SemDigitos };

// What a field receives.
enum class TValorEvento {
    Inteiro,       // the row's column as an integer
    Texto,         // the row's column as text
    Moeda,         // the row's column as money
    DataHora,      // the row's column as a date-time
    Bruto,         // the row's column as it is
    CNPJ,          // the row's column in the pattern 99.999.999/9999-99
    Chave,         // the normalised key, as text
    ChaveInteira,  // the key converted to an integer
    TextoDigitado, // the text as the user typed it
};

// One field written after the row is found: the field-name argument, the row's column (unused
// for the key kinds), the value written and whether an empty name skips it.
struct TCampoEvento {
    QString Argumento{};
    QString Coluna{};
    TValorEvento Valor = TValorEvento::Texto;
    bool Opcional = false;
};

// One field cleared when the typed text is empty.
struct TLimpezaEvento {
    QString Argumento{};
    bool Opcional = false;
};

// The choice among several rows: the columns shown with their labels and widths (the Id column
// hidden or not), the dialog's size, caption and message.
struct TEscolhaEvento {
    struct Coluna {
        QString Nome{};
        QString Rotulo{};
        int Largura = 0;
    };
    std::vector<Coluna> Colunas{};
    bool OcultarId = true;
    int Largura = 400;
    int Altura = 300;
    QString Titulo{};
    QString Mensagem{};
};

// What the not-found message is formatted with.
enum class TMensagemEvento { Chave, TextoDigitado };

struct TChamadaEvento;

// One look-up of the table.
struct TEntradaEvento {
    QString Nome{};
    // The field-name arguments, in the order the operation passes them.
    QStringList Argumentos{};
    TVazioEvento Vazio = TVazioEvento::Vazio;
    // The key from the text left by the emptiness test; none keeps that text.
    std::function<QString(const QString&)> Normalizar{};
    // The key is converted to an integer with the platform's strict conversion before any query.
    bool ChaveInteira = false;
    // The statement, ending in its WHERE; the key is the parameter named Parametro.
    QString Sql{};
    QString Parametro = QStringLiteral("Codigo");
    // The column the sector restriction applies to; empty: none.
    QString ColunaSetor{};
    std::vector<TLimpezaEvento> Limpar{};
    std::vector<TCampoEvento> Escrever{};
    // The entry's own message; empty: the caller's.
    QString MsgNaoCad{};
    TMensagemEvento ArgumentoMensagem = TMensagemEvento::Chave;
    // Several rows open this choice; without it the first row is taken.
    std::optional<TEscolhaEvento> Escolha{};
    // What follows the conditions in the statement (a GROUP BY, a HAVING); empty: nothing.
    QString SqlFinal{};
    // The dataset is put in edit state before the fields of the row are written.
    bool Editar = false;
    // A check of the call before any query, and of the found row before anything is written
    // (each raises to refuse).
    std::function<void(const QString& chave, const TChamadaEvento& chamada)> VerificarAntes{};
    std::function<void(DataSet& linha, const QString& chave, const TChamadaEvento& chamada)> Verificar{};
};

// What one call passes besides the fields: the typed text, the caller's condition, the caller's
// message, the sector flag, further parameters of the condition and values the entry's checks
// read (not bound).
struct TChamadaEvento {
    QString Texto{};
    QString Filtro{};
    QString MsgNaoCad{};
    bool RestringirSetor = false;
    SqlBinds Parametros{};
    std::vector<std::pair<QString, Variant>> Valores{};

    // A parameter or value of the call by name; Unassigned when the call has none.
    Variant Valor(const QString& Nome) const;
};

// The table of look-ups; Entrada raises for an unknown name.
const std::vector<TEntradaEvento>& EntradasEvento();
const TEntradaEvento& EntradaEvento(const QString& Nome);

class TEvento {
public:
    // Registers the instance; a second one raises "O objeto Evento já foi criado.".
    TEvento();
    ~TEvento();
    TEvento(const TEvento&) = delete;
    TEvento& operator=(const TEvento&) = delete;

    // Runs one entry on the dataset's current record with the field names in the entry's order.
    void Executar(const TEntradaEvento& Entrada, DataSet& DS, const QStringList& Campos, const TChamadaEvento& Chamada);

    // The generic look-up of one description by an integer key: the description of LookupField
    // in LookupTable where LookupKey is the key (and FiltroConst holds); an empty or missing
    // description refuses the key.
    void LookupSetText(Field& IdField, Field& DescField, const QString& LookupKey, const QString& LookupField,
                       const QString& LookupTable, const QString& FiltroConst, const QString& Text,
                       const QString& MsgNaoCad);

    // ---- Sections: the code's digits zero-filled to 4.
    void SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                              const QString& CampoLocalidade, const QString& CampoUF, const QString& CampoPais,
                              const QString& Codigo, const QString& Filtro, const QString& MsgNaoCad,
                              bool RestringirSetor);
    void SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                              const QString& CampoLocalidade, const QString& CampoUF, const QString& CampoPais,
                              const QString& Codigo, bool RestringirSetor);
    void SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                              const QString& Codigo, const QString& Filtro, const QString& MsgNaoCad,
                              bool RestringirSetor);
    void SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                              const QString& Codigo, bool RestringirSetor);
    void SeccionamentoEstoqueSetText(DataSet& DS, const QString& CampoID, const QString& CampoCodigo,
                                     const QString& CampoNome, const QString& Codigo, bool RestringirSetor);
    void SeccionamentoAdmSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoNome, const QString& Codigo, bool RestringirSetor);
    void SeccionamentoDepSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoNome, const QString& Codigo, bool RestringirSetor);
    void SeccionamentoAgenciaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                     const QString& CampoNome, const QString& Codigo, bool RestringirSetor);
    void SeccionamentoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& Codigo, int Linha_Id);
    void SeccionamentoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& Codigo, const QString& Linha_Codigo);

    // ---- Places.
    void PaisSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                     const QString& Text);
    void RegiaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text);
    void PaisRegiaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text,
                           int Pais_Id);
    // The state by its abbreviation; two states of that abbreviation (in different countries)
    // open the choice, whose Cancel is the silent abort.
    void UFSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                   const QString& CampoPais, const QString& Sigla, const QString& Filtro, const QString& MsgNaoCad);
    void UFSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                   const QString& CampoPais, const QString& Sigla);
    void UFSetText_Id(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                      const QString& CampoPais, const QString& Id, const QString& Filtro, const QString& MsgNaoCad);
    void SiglaSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                      const QString& CampoPais, const QString& Sigla, const QString& Filtro, const QString& MsgNaoCad);
    void LocalidadeSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text);
    void LogradouroSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text);
    void BairroSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text);
    void CEEMSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoDescricao,
                     const QString& CampoRegiao, const QString& Text);

    // ---- Persons, companies and employees.
    void PessoaSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text,
                       const QString& Filtro, const QString& MsgNaoCad);
    void FornecedorSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text);
    void PessoaJuridicaSetText(DataSet& DS, const QString& CampoId, const QString& CampoNomeUsual,
                               const QString& CampoCNPJ, const QString& Text, const QString& Filtro,
                               const QString& MsgNaoCad);
    void PessoaJuridicaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCNPJ, const QString& Text,
                               const QString& MsgNaoCad);
    void ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Codigo,
                        const QString& Filtro, const QString& MsgNaoCad);
    void ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoNomeUsual,
                        const QString& Codigo, const QString& Filtro, const QString& MsgNaoCad);
    void ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoNomeUsual,
                        const QString& CampoEhPublico, const QString& Codigo, const QString& Filtro,
                        const QString& MsgNaoCad);
    void EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                        const QString& CampoNomeUsual, const QString& Codigo);
    void EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoPessoaEmpresa_Id,
                        const QString& CampoCodigo, const QString& CampoNome, const QString& CampoNomeUsual,
                        const QString& Codigo);
    void EmpresaSetTextIntermediacao(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                     const QString& CampoNome, const QString& CampoNomeUsual,
                                     const QString& CampoPercentualIntermediacao, const QString& Codigo);
    void EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                        const QString& Codigo);
    void FuncionarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                            const QString& CampoNomeUsual, const QString& Codigo, const QString& Filtro);
    void FuncionarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                            const QString& CampoNomeUsual, const QString& CampoCPF, const QString& Codigo,
                            const QString& Filtro);
    void FuncionarioZvdSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoNome, const QString& Codigo,
                               const QString& Filtro);
    void ResponsavelCortesiaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                    const QString& CampoNome, const QString& Codigo, const QString& Filtro,
                                    const QString& MsgNaoCad);
    void FavorecidoSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoNome, const QString& Codigo);

    // ---- Lines: the code trimmed and zero-filled to 5 (letters kept); the description is the
    // origin and destination names joined by " x ".
    void LinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoDescricao,
                      const QString& Codigo);
    // Refuses a line of another company than Empresa (its code).
    void LinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoDescricao,
                      const QString& Codigo, const QString& Empresa);
    void LinhaSetTextFilter(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                            const QString& CampoDescricao, const QString& Codigo, const QString& Filtro);

    // ---- Vehicles and vehicle types. The integer code may be used by several companies: the
    // choice by plate, chassis year and company.
    void VeiculoSetTextOld(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoPlaca,
                           const QString& CampoAnoChassi, const QString& CampoPoltronas, const QString& CampoEmpresa,
                           const QString& Codigo, const QString& Filtro);
    void VeiculoIDVIXSetText(DataSet& DS, const QString& CampoId, const QString& CampoIDVIX, const QString& CampoCodigo,
                             const QString& CampoPlaca, const QString& CampoAnoChassi, const QString& CampoPoltronas,
                             const QString& CampoEmpresa, const QString& CampoTerceirizado, const QString& Codigo,
                             const QString& Filtro);
    // A vehicle of the company with the code Empresa_Codigo.
    void VeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoPlaca,
                        const QString& CampoAnoChassi, const QString& CampoPoltronas, const QString& Text,
                        const QString& Empresa_Codigo);
    void Veiculo_TipoVeiculoSetTedt(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                    const QString& CampoPlaca, const QString& CampoDescricaoReduzida,
                                    const QString& CampoCategoriaZVD, const QString& Text);
    void TipoVeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                            const QString& CampoCategoria, const QString& Text, const QString& Filtro);
    void TipoVeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                            const QString& CampoCategoria, const QString& Text);
    // A type of the vehicles of the line's prefixes.
    void TipoVeiculoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                 const QString& CampoCategoria, const QString& Text, const QString& Linha_Codigo);
    // The two-character vehicle category of the legacy sales terminals.
    void CategoriaSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao, const QString& Text);
    // A category of the line's vehicles; a category without a line is refused before any query.
    void CategoriaLinhaSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao,
                               const QString& Text, const QString& Linha_Codigo);

    // ---- Seat maps and ticket types (two-character codes).
    void VizoPoltronaSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                             const QString& CampoPoltronas, const QString& Text);
    void VizoPoltronaTipoSetText(DataSet& DS, const QString& CampoId, const QString& CampoTipo, const QString& Text);
    // Clearing keeps the Id field.
    void TipoBilheteSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                            const QString& CampoDescricao, const QString& Text);
    void PoltronaEspecialTipoBilheteSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                            const QString& CampoDescricao, const QString& Text);

    // ---- Fiscal, regulator and sales codes.
    void TipoServicoBPESetText(DataSet& DS, const QString& CampoId, const QString& CampoTipoServicoBpe_Id,
                               const QString& CampoCodigo, const QString& CampoDescricao, const QString& Codigo);
    void TipoServicoANTTSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                const QString& CampoDescricao, const QString& Codigo);
    void PoderConcedenteSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                const QString& CampoUF, const QString& CampoPais, const QString& Text);
    // The BP-e issuing company by its id; Sender is not used.
    void BPeEmpresaSetText(DataSet& DS, Field* Sender, const QString& Text, const QString& CampoId,
                           const QString& CampoRazaoSocial, const QString& CampoCodigo, const QString& CampoCNPJ,
                           const QString& MsgNaoCad);
    // An active road gateway of the online sales.
    void GatewaySetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text);
    void PlanoPagtoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Id,
                           const QString& Filtro, const QString& MsgNaoCad);
    void TipoDocumentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Id,
                              const QString& Filtro, const QString& MsgNaoCad);
    void OcorrenciaTipoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                               const QString& CampoTipo, const QString& Text);
    void ParametroClassificacaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                       const QString& Text);

    // ---- Requisitions and agency vouchers, for an invoice item. A requisition in several
    // invoices, or several vouchers of one number, open the choice.
    // Faturada is not applied: its callers pass false.
    void RequisicaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNumero,
                           const QString& CampoNumeroManual, const QString& CampoEmissao, const QString& CampoValor,
                           const QString& CampoSituacao, const QString& Numero, const QString& Filtro, bool Faturada);
    // A confirmed voucher that no approved invoice holds yet; puts DS in edit state.
    void AlpRequisicaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoAlpNumero,
                              const QString& CampoRequisicaoNumero, const QString& CampoOperacao,
                              const QString& CampoValor, const QString& Numero, const QString& Filtro);

    // ---- Users, profiles and audited entities.
    void UsuarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoTipo,
                        const QString& Text, const QString& Filtro);
    // A profile the current user may use: every profile with the right to (or pCadPerfilDelegavel),
    // otherwise the profiles delegated to the user.
    void PerfilSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoTipo,
                       const QString& Text, bool pCadPerfilDelegavel);
    // An entity of the audit log by its name; the Id field stays Null for one without its row.
    void EntidadeSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoDescricao,
                         const QString& Text, const QString& MsgNaoCad);

    // ---- Printing, packaging and legacy codes.
    void LayoutImpressaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                const QString& Text);
    void LayoutImpressaoSetText(Field& IdField, Field& DescField, const QString& Text);
    void ModeloImpressoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                               const QString& CampoDescricao, const QString& Text);
    void SerieImpressoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                              const QString& CampoDescricao, const QString& Text);
    void FormularioSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text);
    void EmbalagemSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text);
    void TipoRmdSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao, const QString& Text);

    // ---- Field text handlers, with the signatures of the field events; a form assigns them to
    // its fields directly:
    //   DS.FieldByName("CPF").OnSetText = std::bind_front(&TEvento::CPFSetText, &GetEvento());
    //   DS.FieldByName("Hora").OnGetText = std::bind_front(&TEvento::HoraGetText, &GetEvento());
    // A set-text handler clears the field for the empty text before any check and raises to
    // refuse (the field keeps its value); a get-text handler ignores DisplayText.

    // Document numbers: the digits checked and stored in their pattern.
    void CPFSetText(Field& Sender, const QString& Text);
    void CNPJSetText(Field& Sender, const QString& Text);
    void CPF_CNPJSetText(Field& Sender, const QString& Text);
    void CEPSetText(Field& Sender, const QString& Text);
    void CNPJGetText(Field& Sender, QString& Text, bool DisplayText);
    void CEPGetText(Field& Sender, QString& Text, bool DisplayText);

    // Dates, times, durations in signed minutes and time-zone offsets in signed minutes.
    void DataSetText(Field& Sender, const QString& Text);
    void DataGetText(Field& Sender, QString& Text, bool DisplayText);
    void DiaMesGetText(Field& Sender, QString& Text, bool DisplayText);
    void HoraSetText(Field& Sender, const QString& Text);
    void HoraGetText(Field& Sender, QString& Text, bool DisplayText);
    void MinutoSetText(Field& Sender, const QString& Text);
    void MinutoGetText(Field& Sender, QString& Text, bool DisplayText);
    void FusoSetText(Field& Sender, const QString& Text);
    void FusoGetText(Field& Sender, QString& Text, bool DisplayText);

    // Yes/no flags stored as integers: 1 yes, 0 no, -1 or Null undetermined.
    void BooleanSetText(Field& Sender, const QString& Text);
    void TipoSetText(Field& Sender, const QString& Text);
    void BooleanGetText(Field& Sender, QString& Text, bool DisplayText);
    // Flag columns a grid draws as check boxes show no text.
    void BooleanFieldsGetText(Field& Sender, QString& Text, bool DisplayText);
    void CheckBoxGetText(Field& Sender, QString& Text, bool DisplayText);

    // Enumerations given as parallel lists of equal length; typed positions count from 1.
    // The field stores the item itself: its position, the item or the first item it begins.
    void EnumSetText(Field& Sender, const QString& Text, const QStringList& Lista);
    // The field stores the value (upper-cased) of the first description or value typed.
    void EnumSetText(Field& Sender, const QString& Text, const QStringList& Valor, const QStringList& Descricao);
    void EnumGetText(Field& Sender, QString& Text, const QStringList& Valor, const QStringList& Descricao);
    // The field stores the integer value of the name typed by position, by name or by its start.
    void EnumSetText(Field& Sender, const QString& Text, const QStringList& Nome, const std::vector<int>& Valor);
    void EnumGetText(Field& Sender, QString& Text, const QStringList& Nome, const std::vector<int>& Valor);
    // An integer field coded by position (1 is the first name).
    void EnumGetText(Field& Sender, QString& Text, const QStringList& Nome);
    // The fixed enumerations.
    void TipoDoctoValidacaoSetText(Field& Sender, const QString& Text);
    void RegrasPorVigenciaTipoSetText(Field& Sender, const QString& Text);
    void RegrasPorVigenciaTipoGetText(Field& Sender, QString& Text, bool DisplayText);
    void RegrasPorVigenciaTipoBloqueioSetText(Field& Sender, const QString& Text);
    void RegrasPorVigenciaTipoBloqueioGetText(Field& Sender, QString& Text, bool DisplayText);
    void TipoListaSetText(Field& Sender, const QString& Text);
    void TipoListaGetText(Field& Sender, QString& Text, bool DisplayText);
    void TipoDeAuxilioNoEmbarqueSetText(Field& Sender, const QString& Text);
    void TipoDeAuxilioNoEmbarqueGetText(Field& Sender, QString& Text, bool DisplayText);

    // The situation and ticket-type codes of the legacy ticket record.
    void PassagemSituacaoGetText(Field& Sender, QString& Text, bool DisplayText);
    void PassagemTipoBilheteGetText(Field& Sender, QString& Text, bool DisplayText);

    // Person data and memo text.
    void NomePessoaSetText(Field& Sender, const QString& Text);
    void TelefoneSetText(Field& Sender, const QString& Text);
    void IdentidadeSetText(Field& Sender, const QString& Text);
    void OrgaoExpedidorSetText(Field& Sender, const QString& Text);
    void BlobGetText(Field& Sender, QString& Text, bool DisplayText);

private:
    void Executar(const QString& Entrada, DataSet& DS, const QStringList& Campos, const TChamadaEvento& Chamada);
};

// The instance, created on first use; freed at program end.
TEvento& GetEvento();

// A person's full name as the full-name checker writes it (one blank between words, points glued
// to their word). A refused name is kept in the system log under the operation, to refine the
// checker's rules, and refused with the explanation naming the field's label.
QString NomePessoaVerificado(const QString& Nome, const QString& Rotulo, const QString& OperacaoLog);
