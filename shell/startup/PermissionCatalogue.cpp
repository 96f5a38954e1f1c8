/*
 * Holds the fixed table of permissions and turns each row into a QAction whose enabled flag is the
 * answer to "may the user do this". The constructor walks the table once, filling an ordered list
 * and a map from case-folded name to action, and then switches one entry off. Name-based questions
 * go through the same lookup, which tries the map first and falls back to the list, so the yes/no
 * query and the query that raises an error agree on what a name means. The refusal text comes from
 * the action's own title. Nothing here decides who is granted what: code holding the actions does
 * that by enabling or disabling them.
 */
#include "PermissionCatalogue.h"

#include "Formats.h"
#include "KyMessages.h"

#include <QAction>
#include <QKeySequence>

namespace {

// clang-format off
const TPermissao Catalogo[] = {
    {"actMarcarPassagemTarifaMaior", "Passagens", "Marcar passagem em horário com tarifa maior"},
    {"actMarcarPassagemVencida", "Passagens", "Marcar passagem com vencimento acima de um ano"},
    {"actMarcarPassagemMilitarForaPrazo", "Passagens", "Marcar passagem de militar fora do prazo normal"},
    {"actDesmarcarPassagemCobrador", "Passagens", "Desmarcar passagem cobrador"},
    {"actDesmarcarPassagemNaoEmbarcada", "Passagens", "Desmarcar passagem como não embarcada"},
    {"actDesmarcarPassagemComAtraso", "Passagens", "Desmarcar passagem com atraso"},
    {"actDesmarcarTransferirPassEstAposHorEmb", "Passagens", "Desmarcar ou transferir passagem estadual após o horário do embarque"},
    {"actDesmarcarPassagemJaRemarcada", "Passagens", "Desmarcar passagem que já tenha sido remarcada"},
    {"actDigitarTarifaPassagem", "Passagens", "Alterar tarifa na digitação ou confirmação"},
    {"actDigitarTaxaEmbPassagem", "Passagens", "Alterar taxa de embarque na digitação ou confirmação"},
    {"actDigitarSeguroPassagem", "Passagens", "Alterar seguro na digitação ou confirmação"},
    {"actExcluirDescontoPassagem", "Passagens", "Excluir recibo de desconto"},
    {"actMarcarPassagemCortesia", "Passagens", "Marcar passagem de cortesia"},
    {"actAlterarEmbarqueDesembarque", "Passagens", "Alterar embarque e desembarque ao transferir passagem"},
    {"actVerConsHorarioMarcacao", "Passagens", "Ver passagens marcadas na consulta de horários"},
    {"actConfirmarPassagemConexao", "Passagens", "Confirmar passagem de conexão"},
    {"actConfirmarPassagemEmHorarioDigitado", "Passagens", "Confirmar passagem em horário com carro em trânsito já digitado"},
    {"actMarcarPassagemIdosoDeficienteForaPrazo", "Passagens", "Marcar passagem de idoso ou deficiente fora do prazo normal"},
    {"actMarcarPassagemIdosoParcialForaPrazo", "Passagens", "Marcar passagem de idoso parcial fora do prazo normal"},
    {"actMarcarPassagemNaoEmbarcada", "Passagens", "Marcar passagem não embarcada"},
    {"actConfirmarPassagemIdosoGratuito", "Passagens", "Confirmar passagem de idoso gratuito em qualquer impresso manual"},
    {"actPermitirAlterarDadosPassageiro", "Passagens", "Permitir alterar os dados do passageiro"},
    {"actDesmarcarPassagemLimiteTempoExcedido", "Passagens", "Desmarcar ou transferir uma passagem que tenha configurado o embarque"},
    {"actPermitirConfPassSeccBloqueado", "Passagens", "Permitir confirmar passagem de seccionamento bloqueado"},
    {"actImprimirBilheteEmbarque", "Passagens", "Imprimir bilhete de embarque"},
    {"actReimprimirReciboDesconto", "Passagens", "Reimprimir recibo de desconto"},
    {"actReimpressaoPassagem", "Passagens", "Reimprimir passagem"},
    {"actTransferirPassagemEmpresaDiferenteImpresso", "Passagens", "Permitir transferir passagem para empresa diferente do impresso"},
    {"actRealizarPagamentoBPeContingenciaTEF", "Passagens", "Realizar pagamento em cartão de crédito BPe contingência"},
    {"actConfirmarCortesiaSemAutorizacao", "Passagens", "Confirmar cortesia sem autorização"},
    {"actPermitirCancelarPassagemComDataCaixa", "Passagens", "Permitir cancelar passagem já vinculada ao caixa (apenas QBX TS)"},
    {"actPermitirMarcarPoltronaIdosoGratuitoAcimaLimite", "Passagens", "Permitir marcar poltrona especial idoso gratuito acima do limite disponível para o horário."},
    {"actPermitirBaixaCancelamentoPorIntervalo", "Passagens", "Permitir a baixa de cancelamento de passagem por intervalo (QBX TS)"},
    {"actMarcarPassagemEmAberto", "Passagens", "Marcar passagem em aberto."},
    {"actPermiteImprimirHistoricoBPe", "Passagens", "Permissão para imprimir histórico de passagens ( BP-e )"},
    {"actPermitirIsentarDiferencaTrecho", "Passagens", "Permitir isentar diferença de trecho na substituição"},
    {"actVisualizarReceitaTransportada", "Passagens", "Permitir visualizar receita transportada no demonstrativo de passagens por horário"},
    {"actPermitirTrocaDeTrecho", "Passagens", "Permitir trocar o trecho ( itinerário ) na substituição."},
    {"actLiberarImpSaidaAlp", "ALP", "Liberar impressão de saída da ALP"},
    {"actProrrogaEntradaAlp", "ALP", "Prorrogar data de validade da ALP"},
    {"actCancelarALP", "ALP", "Cancelar ALP"},
    {"actDevolverALP", "ALP", "Devolver ALP"},
    {"actMudarAgenciaEmitenteALP", "ALP", "Mudar agência emitente da ALP"},
    {"actMudarAgenciaDestinoALP", "ALP", "Mudar agência destino da ALP"},
    {"actIncluirPassagemALP", "ALP", "Incluir passagem na ALP"},
    {"actExcluirPassagemALP", "ALP", "Excluir passagem da ALP"},
    {"actTrocarAgenciaEmitenteCP", "ALP", "Trocar agência emitente da contra partida"},
    {"actIncluirItinerarioALP", "ALP", "Incluir itinerário na ALP"},
    {"actExcluirItinerarioALP", "ALP", "Excluir itinerário da ALP"},
    {"actAlterarDataCaixaALP", "ALP", "Alterar data caixa"},
    {"actAlterarDataCaixaContraPartidaALP", "ALP", "Alterar data caixa da contra partida"},
    {"actGerarContraPartidaAlp", "ALP", "Gerar contra partida da ALP"},
    {"actAlterarEmissaoContraPartidaAlp", "ALP", "Alterar data de emissão da contra partida"},
    {"actAlterarNumeroContraPartidaManual", "ALP", "Alterar número da contra partida manual"},
    {"actLiberarEntradaDinheiroMaior", "ALP", "Liberar uma entrada de dinheiro maior"},
    {"actAlterarAgenciaEmitenteDevolucao", "ALP", "Alterar agência emitente da devolução da ALP"},
    {"actAlterarDataCaixaDevolucaoALP", "ALP", "Alterar data caixa da devolução da ALP"},
    {"actVoltarPendenteAlp", "ALP", "Voltar pendente"},
    {"actAlterarTaxaDespesaALp", "ALP", "Alterar taxa de despesa da ALP"},
    {"actAterarTaxaDespesaConfALP", "ALP", "Alterar taxa de despesa na confirmação da ALP"},
    {"actExcluirContraPartidaAlp", "ALP", "Excluir contra partida da ALP"},
    {"actEmitirIdoso50Alp", "ALP", "Emitir passagem idoso 50%"},
    {"actLiberarEmissaoDinheiroALP", "ALP", "Liberar emissão de ALP em dinheiro"},
    {"actDevolverALPWeb", "ALP", "Devolver ALP emitida pela web"},
    {"actMostrarGrupoTotalizacao", "ALP", "Mostrar a totalização de passagem na consulta"},
    {"actBloqueioMudarAgenciaDestinoALP", "ALP", "Bloquear mudança da agência destino da ALP"},
    {"actPermitirMarcarContestada", "ALP", "Permitir marcar como contestada pela operadora de crédito"},
    {"actPermitirLimiteDescontoALP", "ALP", "Permitir desconto acima do limite na ALP"},
    {"actPermitirDescontoALP", "ALP", "Permitir desconto na ALP"},
    {"actPermitirLocalizarALPVencida", "ALP", "Permitir localizar ALP vencida"},
    {"actPermitirConfirmarAlpDataPosterior", "ALP", "Permitir confirmar ALP com data posterior"},
    {"actConfirmarAlpDeOutraAgenciaAgente", "ALP", "Confirmar ALP de outra agência ou agente"},
    {"actPermitirEmissaoRemessaDinheiro", "ALP", "Permitir emissão de remessa de dinheiro"},
    {"actPermirirAlterarTarifaItinerario", "ALP", "Permitir alterar a tarifa do itinerário"},
    {"actAlterarDataCaixaTeleVenda", "Tele-venda", "Alterar data caixa"},
    {"actAlterarDataCaixaReciboTeleVenda", "Tele-venda", "Alterar data caixa do recibo"},
    {"actAlterarAgenciaReciboTeleVenda", "Tele-venda", "Alterar a agência emitente do recibo"},
    {"actAlterarDataReciboTeleVenda", "Tele-venda", "Alterar a data de emissão do recibo"},
    {"actAlterarHoraReciboTeleVenda", "Tele-venda", "Alterar a hora de emissão do recibo"},
    {"actProrrogaEntradaTelevenda", "Tele-venda", "Prorrogar data de validade"},
    {"actDevolverTelevenda", "Tele-venda", "Devolver"},
    {"actMudarAgenciaEmitenteTelevenda", "Tele-venda", "Mudar agência emitente"},
    {"actMudarAgenciaDestinoTelevenda", "Tele-venda", "Mudar agência destino"},
    {"actIncluirPassagemTelevenda", "Tele-venda", "Incluir passagem"},
    {"actExcluirPassagemTelevenda", "Tele-venda", "Excluir passagem"},
    {"actIncluirItinerarioTelevenda", "Tele-venda", "Incluir itinerário"},
    {"actExcluirItinerarioTelevenda", "Tele-venda", "Exluir itinerário"},
    {"actGerarContraPartidaTelevenda", "Tele-venda", "Gerar contra partida"},
    {"actAlterarAgenciaEmitenteDevolucaoTelevenda", "Tele-venda", "Alterar agência emitente da devolução"},
    {"actAlterarDataCaixaDevolucaoTelevenda", "Tele-venda", "Alterar a data caixa da devolução"},
    {"actDevolucaoPosteriorTelevenda", "Tele-venda", "Devolução posterior"},
    {"actVoltarPendenteTelevenda", "Tele-venda", "Voltar pendente"},
    {"actExcluirContraPartidaTelevenda", "Tele-venda", "Excluir contra partida"},
    {"actTelevendaFazerReserva", "Tele-venda", "Permite fazer reserva televenda."},
    {"actTransferirReservaTelevenda", "Tele-venda", "Transferir reserva de televenda"},
    {"actBloquearTelevendaQBXTS", "Tele-venda", "Bloquear emissão de Televenda no QBX TS"},
    {"actImprimirFechamentoSemRemessa", "Seccionamento", "Imprimir fechamento de caixa mesmo com remessa pendente"},
    {"actImprimirRmdSemRemessa", "Seccionamento", "Imprimir RMD mesmo com remessa pendente"},
    {"actGerarArquivoTXTFiscal", "Seccionamento", "Gerar arquivo texto fiscal"},
    {"actPermitirAlterarCodigoANTT", "Seccionamento", "Permitir alterar o código ANTT"},
    {"actSeccionamentoPublico", "Seccionamento", "Habilitar seccionamento publico"},
    {"actPermitirAlterarCodigoCEEM", "Seccionamento", "Permitir alterar o código CEEM"},
    {"actPermitirAlterarTempoExtraBloqueioAcesso", "Seccionamento", "Permitir tempo extra para o bloqueio do acesso ao sistema"},
    {"actPermitirCadastrarCartaoKycard", "Seccionamento", "Permitir cadastrar Cartão Kycard"},
    {"actPermitirBloquearVendaDinheiro", "Seccionamento", "Permitir bloquear a venda de passagem em dinheiro"},
    {"actPermitirConfigurarIntermediacao", "Seccionamento", "Permitir configurar intermediação"},
    {"actPermitirBloquearReservaPoltrona", "Seccionamento", "Permitir bloquear reservas de poltronas"},
    {"actHistoricoBloqueioReservaPoltrona", "Seccionamento", "Histórico de alterações de bloqueio de reserva de poltronas"},
    {"actPermitirConfigurarTaxaServico", "Seccionamento", "Permitir configurar taxa de serviços"},
    {"actPermitirConfigurarTaxaAdministrativa", "Seccionamento", "Permitir configurar taxa administrativa"},
    {"actPermitirConfigurarPDV", "Seccionamento", "Permitir configurar ponto de acesso PDV"},
    {"actVisualizarAuditoriaLogSeccionamento", "Seccionamento", "Visualizar auditoria e histórico dos seccionamentos."},
    {"actPermitirConfigurarSeccionamentoOrvita", "Seccionamento", "Permite configurar dados de cobrança"},
    {"actPodeExcluirViagemItem", "Linhas, horários e viagens", "Pode excluir item da viagem"},
    {"actPermiteAlterarHoraSaidaRef", "Linhas, horários e viagens", "Permite alterar a hora de saída de referência do horário"},
    {"actPermitirAlterarRestricao", "Linhas, horários e viagens", "Permitir realizar alterações nas restrições da viagem"},
    {"actPermitirClonarLinha", "Linhas, horários e viagens", "Permitir clonar uma determinada linha"},
    {"actPermitirBloquearPoltronaCamaMotorista", "Linhas, horários e viagens", "Permitir bloquear poltrona para cama de motorista"},
    {"actPermitirAlterarOpcaoEnviarMonitriip", "Linhas, horários e viagens", "Permitir alterar a opção Enviar Monitriip no cadastro do horário"},
    {"actPermitirPrecificacaoDinamica", "Linhas, horários e viagens", "actPermitirPrecificacaoDinamica"},
    {"actPermitirAdicionarPoltronasEspeciais", "Linhas, horários e viagens", "Permitir adicionar ou alterar poltronas especiais"},
    {"actBloquearVisualizarTarifa", "Linhas, horários e viagens", "Bloquear a visualização da tarifa na consulta de horários"},
    {"actPermitirAlterarQtdPoltrona", "Linhas, horários e viagens", "Permitir alterar a quantidade de poltronas no cadastro de linha"},
    {"actPermitirAlterarQtdEixo", "Linhas, horários e viagens", "Permitir alterar a quantidade de eixos no cadastro de linha"},
    {"actPermitirAlterarPrefixo", "Linhas, horários e viagens", "Permiti Alterar o Prefixo "},
    {"actPermitirCadastrarItinerariosEspeciais", "Linhas, horários e viagens", "Cadastro e alteração de itinerários especiais"},
    {"actPermiteExcluirTarifaManualItinerarioLinha", "Linhas, horários e viagens", "Permite excluir tarifa manual do itinerário da linha"},
    {"actLiberaMulta", "Devolução de passagem", "Permite não cobrar a multa de 5%"},
    {"actDataEmissao", "Devolução de passagem", "Alterar data de emissão da devolução"},
    {"actAlterarDataCaixaDevolucao", "Devolução de passagem", "Alterar data caixa da devolução"},
    {"actEstornarDevolucao", "Devolução de passagem", "Estornar devolução"},
    {"actLiberarCaixa", "Devolução de passagem", "Liberar caixa da devolução"},
    {"actAlterarAgencia", "Devolução de passagem", "Alterar agência da devolução"},
    {"actAlterarAgente", "Devolução de passagem", "Alterar agente da devolução"},
    {"actDevolverSaldo", "Devolução de passagem", "Devolver saldo"},
    {"actAlterarValorDiferencaParcial", "Devolução de passagem", "Alterar valor da diferença parcial"},
    {"actProrrogarVencto", "Devolução de passagem", "Prorrogar vencimento"},
    {"actPermitirDevolucaoRequisitada", "Devolução de passagem", "Permitir devolução de passagem requisitada"},
    {"actExibirIdentificadorSCD", "Devolução de passagem", "Exibir coluna Identificador SCD"},
    {"actEmitirDescontoAutorizadoAltaTemporada", "Cupom de desconto", "Emitir cupom de desconto autorizado na alta temporada"},
    {"actPermitirEmitirLimiteAutorizado", "Cupom de desconto", "Permitir emitir cupom de desconto acima do valor permitido"},
    {"actPermitirEmitirAutorizadoSupervisor", "Cupom de desconto", "Permitir emitir cupom de desconto até o percentual definido de supervisor"},
    {"actPermitirEmitirAutorizadoCoordenador", "Cupom de desconto", "Permitir emitir cupom de desconto até o percentual definido de coordenador"},
    {"actPermiteCupomDescontoTotal", "Cupom de desconto", "Permitir emitir cupom de desconto no valor total"},
    {"actPermitirEmitirCupomDescontoAgencia", "Cupom de desconto", "Permitir emitir cupom de desconto para emissor agência"},
    {"actPermitirEmitirCupomDescontoInternet", "Cupom de desconto", "Permitir emitir cupom de desconto para emissor internet"},
    {"actPermitirEmitirCupomDescontoAplicativo", "Cupom de desconto", "Permitir emitir cupom de desconto para emissor aplicativo"},
    {"actPermitirEmitirCupomDescontoInternetAplicativo", "Cupom de desconto", "Permitir emitir cupom de desconto para emissor internet e aplicativo"},
    {"actPermitirEmitirCupomDescontoAgenciaInternetAplicativo", "Cupom de desconto", "Permitir emitir cupom de desconto para emissor agência, internet e aplicativo"},
    {"actReceberContasMenor", "Contas a receber", "Receber contas com valor menor que o calculado"},
    {"actAlterarVencimento", "Contas a receber", "Alterar vencimento"},
    {"actReceberContas", "Contas a receber", "Receber contas"},
    {"actAlterarDataCaixa", "Contas a receber", "Alterar data de caixa"},
    {"actAlterarLancamento", "Contas a receber", "Alterar data de lançamento"},
    {"actTituloDuvidoso", "Contas a receber", "Marcar/Desmarcar título como duvidoso"},
    {"actGerarRemessa", "Contas a receber", "Gerar remessa de boletos para o Bradesco"},
    {"actBaixarTituloZark", "Contas a receber", "Permitir baixar títulos no Zark"},
    {"actEstornarRecebimento", "Contas a receber", "Estornar o recebimento de um título"},
    {"actCadEmpresa", "Cadastro de pessoas", "Cadastro e manutenção de empresas"},
    {"actCadFuncionario", "Cadastro de pessoas", "Cadastro e manutenção de funcionários"},
    {"actEditarRegistrosImportadosFolha", "Cadastro de pessoas", "Editar registros importados da folha de pagamento"},
    {"actIgnorarAntifraude", "Cadastro de pessoas", "Permitir adicionar cliente a lista branca (clientes web)"},
    {"actCadastroParceiro", "Cadastro de pessoas", "Cadastro e manutenção de parceiros"},
    {"actPermitirAlterarTAR", "Cadastro de pessoas", "Permitir alterar código TAR"},
    {"actPermiteAlterarIntermediacaoPercentagem", "Cadastro de pessoas", "Permitir alterar percentual da taxa de intermediação."},
    {"actPermitirAlterarEmail", "Cadastro de pessoas", "Permitir alterar e-mail"},
    {"actAlterarDataCaixaEncomenda", "Encomendas", "Alterar data caixa"},
    {"actAlterarAgenciaEmitenteEncomenda", "Encomendas", "Alterar agência emitente da encomenda"},
    {"actDevolucaoEncomenda", "Encomendas", "Devolução de encomenda"},
    {"actImpressaoEncomenda", "Encomendas", "Impressão de encomenda", "Ctrl+P"},
    {"actEncomendaTarifaManual", "Encomendas", "Informar tarifa manual da encomenda"},
    {"actEncomendaTodosSeccionamentos", "Encomendas", "Imprimir todos os seccionamentos!"},
    {"actMostrarEncomendasRetiradas", "Encomendas", "Visualizar encomendas retiradas"},
    {"actCancelarDespacho", "Encomendas", "Cancelar despacho"},
    {"actAprovarContViagemEspecial", "Contrato viagem especial", "Aprovar contrato"},
    {"actCancelarContViagemEspecial", "Contrato viagem especial", "Cancelar contrato"},
    {"actExportarTitulosViagemEspecial", "Contrato viagem especial", "Exportar títulos"},
    {"actVoltarPendenteContViagemEspecial", "Contrato viagem especial", "Voltar pendente"},
    {"actFinalizarContratoViagemEspecial", "Contrato viagem especial", "Finalizar contrato"},
    {"actContratoViagemAlterarDataCaixa", "Contrato viagem especial", "Alterar data de caixa"},
    {"actImprimirFatura", "Contrato viagem especial", "Imprimir como fatura"},
    {"actEscalarVeiculo", "Escalas", "Escalar veículos"},
    {"actEscalarMotorista", "Escalas", "Escalar motoristas"},
    {"actAlterarVizoViagem", "Escalas", "Alterar número do vizo"},
    {"actEscalarCobrador", "Escalas", "Escalar cobradores"},
    {"actEscalarVizoViagemTrecho", "Escalas", "Escalar vizo de viagem para trechos"},
    {"actInformarClassificacaoTecnica", "Escalas", "Permitir informar a classificação ténica de uma baldeação"},
    {"actPermitirEscalarMotoristaSemLocalidadeAnterior", "Escalas", "Permitir escalar motorista sem a localidade de chegada anterior da última viagem"},
    {"actVisualizarReceitaCarroTransito", "Consulta/Digitação carro em trânsito", "Visualizar receitas de carros em trânsito"},
    {"actExcluirDigitacaoCarroTransito", "Consulta/Digitação carro em trânsito", "Excluir digitação de carro em trânsito"},
    {"actTemObrigacaoDigitarCarroTransito", "Consulta/Digitação carro em trânsito", "Tem obrigação em digitar o carro em trânsito"},
    {"actVisualizarPendenciaOutraAgencia", "Consulta/Digitação carro em trânsito", "Visualizar pendência de digitação de outra agência"},
    {"actPermitirDigitarCarroAcimaTempoPermitido", "Consulta/Digitação carro em trânsito", "Permitir informar a data/hora de saída da viagem superior ao tempo permitido"},
    {"actPermirirExcluirDigitacaoImportada", "Consulta/Digitação carro em trânsito", "Permitir excluir digitação do carro em transito importado."},
    {"actHorarioConexaoVoltarPendente", "Conexão de horários", "Voltar uma conexão de horários para pendente"},
    {"actHorarioConexaoConfirmar", "Conexão de horários", "Confirmar uma conexão de horários"},
    {"actHorarioConexaoConfirmarTudo", "Conexão de horários", "Confirmar várias conexões de horários juntas"},
    {"actHorarioConexaoGerarConexao", "Conexão de horários", "Gerar conexão de horários"},
    {"actHorarioConexaoConsConexao", "Conexão de horários", "Consultar conexão de horários e realizar manutenções necessárias"},
    {"actAprovarContPassagemRequisitada", "Contrato passagem requisitada", "Aprovar contrato"},
    {"actCancelarContPassagemRequisitada", "Contrato passagem requisitada", "Cancelar contrato"},
    {"actAlterarValorItinerarioPassagem", "Contrato passagem requisitada", "Alterar valor do itinerário da passagem"},
    {"actFinalizarContPassagemRequisitada", "Contrato passagem requisitada", "Finalizar contrato"},
    {"actVoltarPendenteContPassagemRequisitada", "Contrato passagem requisitada", "Voltar pendente"},
    {"actAprovarContClienteDesconto", "Contrato cliente com desconto", "Aprovar contrato"},
    {"actCancelarContClienteDesconto", "Contrato cliente com desconto", "Cancelar contrato"},
    {"actFinalizarContClienteDesconto", "Contrato cliente com desconto", "Finalizar contrato"},
    {"actVoltarPendenteContClienteDesconto", "Contrato cliente com desconto", "Voltar pendente"},
    {"actDemoVendaPas_SeccVinculo", "Demostrativo de venda de passagem", "Mostrar todos os seccionamentos"},
    {"actDemoVendaPas_MostrarValores", "Demostrativo de venda de passagem", "Mostrar valores"},
    {"actDemoVendaPas_MostrarValoresIntermediacao", "Demostrativo de venda de passagem", "Mostrar valores de intermediação (Orvita)"},
    {"actDemoVendaPas_MostrarValoresTaxaServico", "Demostrativo de venda de passagem", "Mostrar valores de taxa de serviço"},
    {"actDemoVendaPas_MostrarValoresAcrescimos", "Demostrativo de venda de passagem", "Mostrar valores de acréscimos de parcelamento"},
    {"actTrocaPlanoDocumento", "Fatura", "Trocar tipo de documento e plano de pagamento"},
    {"actAprovarFatura", "Fatura", "Aprovar fatura"},
    {"actCancelarFatura", "Fatura", "Cancelar Fatura"},
    {"actCancelarRestaurarRequisicao", "Fatura", "Cancelar / Restaurar requisições"},
    {"actVoltarPendenteFatura", "Fatura", "Voltar pendente"},
    {"actCompletarListaPasTmp", "Lista de passageiros", "Completar lista de passageiros"},
    {"actRmdListaPasTmp", "Lista de passageiros", "Emitir RMD"},
    {"actUsuario", "Lista de passageiros", "Usuario"},
    {"actMostrarTarifa", "Lista de passageiros", "Mostrar tarifa"},
    {"actExibirCodigoEmbarqueDestino", "Lista de passageiros", "Exibir código de embarque e destino"},
    {"actPassePermiteInstituicao", "Passes", "Permite escolher instituições"},
    {"actPassePermiteTodosTipos", "Passes", "Permite cadastrar todos os tipos de passe"},
    {"actVoltarPendente", "Passes", "Voltar o cadastro do passe pendente"},
    {"actPermitirConfirmarPasseEmpresas", "Passes", "Permitir confirmar passe de outras empresas"},
    {"actPermitirConfirmarPasseOutraAgencia", "Passes", "Permitir confirmar passe de outra agência"},
    {"actDefinirSenhaUsuario", "Usuários", "Definir e alterar senhas de usuários"},
    {"actNaoRestringirSetor", "Usuários", "Não restringir setor de trabalho"},
    {"actNaoRestringirUsuario", "Usuários", "Não restringir usuário"},
    {"actNaoRestringirPerfilDelegavel", "Usuários", "Não restringir perfis delegáveis a usuários"},
    {"actSenhaNaoExpira", "Usuários", "Alterar expiração de senha"},
    {"actAprovarContTerceiros", "Contrato atendimento à terceiros", "Aprovar contrato"},
    {"actCancelarContTerceiros", "Contrato atendimento à terceiros", "Cancelar contrato"},
    {"actFinalizarContTerceiros", "Contrato atendimento à terceiros", "Finalizar contrato"},
    {"actVoltarPendenteContTerceiros", "Contrato atendimento à terceiros", "Voltar pendente"},
    {"actRemessaEstoqueDeposito", "Impressos", "Remessa de estoque para depósito"},
    {"actAlterarDataBaixaEstoque", "Impressos", "Alterar a data da baixa de estoque"},
    {"actManutencaoAIDF", "Impressos", "Manutenção do número AIDF"},
    {"actPermitirUsarImpressoVencido", "Impressos", "Permitir usar impresso vencido"},
    {"actCancelarReservaWeb", "Web", "Autorizar cancelamento de reservas web"},
    {"actAcessoPortalNPSAdmin", "Web", "Acesso administrativo ao portal NPS"},
    {"actMenuFiscalWeb", "Web", "Menu fiscal web"},
    {"actAcessoPrecificacaoAdmin", "Web", "Acesso a plataforma Precificação Tramela"},
    {"actCancelarReservaOutraAgencia", "Reservas", "Cancelar reserva de outra agência"},
    {"actReservaAteDataHoraViagem", "Reservas", "Reservar poltrona até a data e hora da viagem"},
    {"actCancelarReservaVenda", "Reservas", "Cancelar reserva na venda"},
    {"actBtnVoltarAoNormal", "Alteração passagem", "Voltar ao normal"},
    {"actBtnLimparDataCaixa", "Alteração passagem", "Limpar data caixa"},
    {"actAprovarContVendaVeiculo", "Contrato venda de veículos", "Aprovar contrato"},
    {"actCancelarContVendaVeiculo", "Contrato venda de veículos", "Cancelar contrato"},
    {"actAprovarContVendaDiversa", "Contrato vendas diversas", "Aprovar contrato"},
    {"actCancelarContVendaDiversa", "Contrato vendas diversas", "Cancelar contrato"},
    {"actPermitirVisualizarDadosPessoaisLGPD", "Relatórios", "Permitir visualizar dados pessoais - LGPD"},
    {"actPermitirFichaMovimentacao", "Relatórios", "Permitir ficha de movimentação"},
    {"actAlterarValidade", "Entradas de estoque", "Alterar validade"},
    {"actHabilitarUFMultiEmpresaTEF", "LojaTEF", "Permitir habilitar unidade federativa para pagamento multi-empresas pelo TEF"},
    {"actAlterarDataEmissaoRequisicao", "Requisição", "Alterar data de emissão"},
    {"actTransferirPassagemComDescontoPoltrona", "Transferencia", "Transferir passagem com desconto de poltrona"},
    {"actAtenderContratoClienteDescto", "Venda de passagem", "Atender contrato de cliente com desconto", nullptr, "Atender contrato de cliente com desconto"},
    {"actAcessoPortalParceiroAdmin", "WebParceiro", "Acesso administrativo ao portal do parceiro"},
    {"actPermitirGravarEspelhoRelatorio", "", "Permite gravar espelho de relatório"},
    {"actConsultarTarifaHorarioRestrito", "", "Consultar tarifa mesmo em horário restrito"},
};
// clang-format on

const char* const PropriedadeCategoria = "Categoria";

} // namespace

// Gives access to the raw rows without building any QAction, so a caller can list names,
// categories and titles with no catalogue object at hand. The rows carry no granted or denied
// state; that exists only on the actions of a constructed catalogue.
std::span<const TPermissao> Permissoes()
{
    // The array converts to a span that points straight at it, with no copy. The table has static
    // storage, so the span stays valid for the whole run, and its rows keep the order in which
    // they are written above.
    return Catalogo;
}

// Builds one action per table row, in table order, so right after construction the action at a
// given position in m_actions belongs to the row at the same position in Permissoes(). A QAction
// starts out enabled, which means that every permission except actUsuario reads as granted until
// some code disables its action. QAction expects the application object to exist already, so the
// catalogue has to be created after it.
TPermissionCatalogue::TPermissionCatalogue(QObject* owner) : QObject(owner)
{
    // The object name makes the catalogue reachable through Qt's own child search by name, for
    // instance findChild on its owner. Changing the string would break such a search at run time
    // without any compile error.
    setObjectName(QStringLiteral("ActionList"));
    // Sizes the list once for the whole table, so the appends below don't reallocate. std::size
    // yields an unsigned count while QList takes a signed qsizetype, hence the explicit
    // conversion. The count follows the table, so adding a row needs no change here.
    m_actions.reserve(qsizetype(std::size(Catalogo)));
    // The row fields are plain C strings. Rows that stop after the title leave the shortcut and
    // the hint at their defaults, which is why those two are tested before use while the name,
    // category and title are read unconditionally. A new row therefore has to supply at least the
    // first three.
    for (const TPermissao& p : Catalogo) {
        // The title becomes the action's text, which is also what the refusal message shows later.
        // The literals contain accented letters, as in "horário", so they must be decoded as
        // UTF-8; a Latin-1 conversion would garble them. Passing this as parent hands ownership of
        // the action to the catalogue.
        auto* action = new QAction(QString::fromUtf8(p.Titulo), this);
        // The object name is the permission's identity: lookups compare against it and ignore the
        // title. Titles can't serve as keys because they repeat; "Aprovar contrato", for example,
        // appears under several contract categories. Renaming a row in the table means updating
        // each place that asks for the old name.
        action->setObjectName(QString::fromUtf8(p.Nome));
        // QAction has no category of its own, so it is kept as a dynamic property under the key
        // that Categoria() reads back. Both sides use the same constant, because a mismatch in the
        // key would just yield empty text and no error. The last two rows of the table have an
        // empty category, and it is stored like any other.
        action->setProperty(PropriedadeCategoria, QString::fromUtf8(p.Categoria));
        // Only rows with a fourth field get a shortcut; actImpressaoEncomenda, for example, gets
        // Ctrl+P. The text is parsed by QKeySequence at run time, so a misspelt key name isn't
        // caught by the compiler. A row that needs a hint but no shortcut must put nullptr here,
        // as actAtenderContratoClienteDescto does, since the fields are matched by position.
        if (p.Atalho)
            action->setShortcut(QKeySequence(QString::fromUtf8(p.Atalho)));
        // The hint is the fifth field of a row. Where it is absent, QAction keeps its default
        // behaviour: the tool tip is derived from the action's text and the status tip stays
        // empty.
        if (p.Dica) {
            // An explicit tool tip replaces the one derived from the text, so it no longer follows
            // the text if setText is called on the action later.
            action->setToolTip(QString::fromUtf8(p.Dica));
            // The status tip has no fallback to the text in QAction, so it has to be set
            // separately for the hint to appear in a status bar as well.
            action->setStatusTip(QString::fromUtf8(p.Dica));
        }
        // The list holds every action, including one whose name is already taken in the map, and
        // it keeps table order. It stores plain pointers to children of this object, so an action
        // must not be deleted on its own while the catalogue is alive: the list and the map would
        // both keep a dangling pointer.
        m_actions.append(action);
        // Folding the case makes the map key independent of how the name is written. The table
        // itself mixes ALP, Alp and ALp in its names, so callers can easily differ in case.
        // "actCancelarALP" is stored as "actcancelaralp", and Action() must fold its argument in
        // the same way to hit this key.
        const QString chave = action->objectName().toCaseFolded();
        // Keeps the first action when two rows share a name apart from case. A bare insert would
        // overwrite the entry and let the last row win, whereas the walk in Action() returns the
        // first match in list order. With this test both routes give the same action for the same
        // name. The later duplicate would still be in m_actions, but no lookup by name would reach
        // it.
        if (!m_porNome.contains(chave))
            m_porNome.insert(chave, action);
    }
    // Has to come after the loop, because Action() finds nothing until the list and map are
    // filled. The test for null lets the constructor finish normally even if the actUsuario row is
    // taken out of the table.
    if (QAction* usuario = Action(QStringLiteral("actUsuario"))) {
        // Overrides the enabled default for this one entry, so Permitido("actUsuario") returns
        // false and VerificarPermissao("actUsuario") takes its error branch until other code
        // enables the action.
        usuario->setEnabled(false);
        // Hides the action in any menu or toolbar it may be added to. Permitido() looks at the
        // enabled flag alone and doesn't ask about visibility.
        usuario->setVisible(false);
    }
}

// Nothing needs deleting by hand. The list and the map go first and drop only their pointers;
// after that the QObject base destructor deletes the actions, which are its children. Pointers
// that callers obtained from Action() become invalid at that moment.
TPermissionCatalogue::~TPermissionCatalogue() = default;

// Finds an action by name without regard to case and returns null when there is none, so callers
// have to check. The map is only a shortcut, built once in the constructor and not updated when an
// object name changes. A hit therefore counts only if the action still bears the requested name.
// If an action "actA" is renamed "actB", asking for "actA" hits the old key, fails the comparison
// and ends in null, while asking for "actB" misses the map and succeeds in the walk.
QAction* TPermissionCatalogue::Action(const QString& Nome) const
{
    // An action renamed since then is still found by the walk below.
    if (QAction* action = m_porNome.value(Nome.toCaseFolded());
        action && action->objectName().compare(Nome, Qt::CaseInsensitive) == 0)
        return action;
    // Reached when the map has no entry or a stale one. It compares current object names in list
    // order, so the first match wins, in line with how the map was filled. Asking for an unknown
    // name costs a pass over the whole list each time, which matters only if it is done in a tight
    // loop.
    for (QAction* action : m_actions)
        if (action->objectName().compare(Nome, Qt::CaseInsensitive) == 0)
            return action;
    // A null result means that no action currently bears the name. Permitido() and
    // VerificarPermissao() both treat this as not granted, so a misspelt name denies the operation
    // instead of allowing it.
    return nullptr;
}

// Reads back the category the constructor stored on the action and uses no state of the catalogue.
// It accepts null.
QString TPermissionCatalogue::Categoria(const QAction* action)
{
    // An action without the property gives an invalid QVariant, whose toString() is empty. Empty
    // text can thus mean a null pointer, an action that was not created here, or a row with no
    // category such as actConsultarTarifaHorarioRestrito; the caller can't tell these apart from
    // the result.
    return action ? action->property(PropriedadeCategoria).toString() : QString();
}

// Answers quietly, with no message, which suits code that shows or hides something according to a
// permission. Use VerificarPermissao() where a refusal must stop the operation with an error.
bool TPermissionCatalogue::Permitido(const QString& Nome) const
{
    // The state is read from the action on each call and not cached, so a change made through
    // setEnabled is visible to the very next query.
    const QAction* action = Action(Nome);
    // The pointer is tested first because an unknown name gives null. The two conditions together
    // make the answer false both for a disabled action and for a name that isn't in the catalogue.
    return action && action->isEnabled();
}

// Builds the refusal text from the action alone, so code that already holds an action can show the
// same wording as VerificarPermissao() without a second lookup.
QString TPermissionCatalogue::MensagemSemPermissao(const QAction* action)
{
    // The %s takes the action's current text, and the \r puts it on a line of its own where the
    // display honours it. For actCancelarALP the second part reads "Cancelar ALP". A null action
    // leaves that part empty, so the text ends right after the separator. The category isn't
    // included, so permissions that share a title produce identical messages.
    return Format(QStringLiteral("Usuário sem permissão para esta operação:\r%s"),
                  {action ? action->text() : QString()});
}

// The guard to call before carrying out a protected operation. When the permission is granted it
// returns without any effect; otherwise it passes the refusal text to RaiseError. It must come
// ahead of the first change the operation makes, so that a refusal leaves nothing half done.
void TPermissionCatalogue::VerificarPermissao(const QString& Nome) const
{
    // Looks the action up directly instead of calling Permitido(), because the pointer is needed
    // again for the title in the message.
    const QAction* action = Action(Nome);
    // The same condition as in Permitido(), negated; the two must be changed together, or a button
    // could be offered for an operation that is then refused. Null is tested before isEnabled()
    // and may reach the message builder, which copes with it.
    if (!action || !action->isEnabled())
        RaiseError(MensagemSemPermissao(action));
}
